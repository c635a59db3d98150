// Packed bitmaps of the kit, released with IK5FreeMemory. Small ones come
// from malloc. Large ones (a photograph's rows run to tens of megabytes) are
// mapped directly and advised to use huge pages: first-touch page faults of
// such a block otherwise cost several times the decoding or copying that
// fills it. The size of a block follows from its header, so the release
// needs nothing else.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imagekit/Codecs.h"
#include "imagekit/ImageKit.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedFrom = std::size_t{4} << 20;

std::size_t BlockBytes(long long rows) { return packed::kHeaderBytes + static_cast<std::size_t>(rows); }
std::size_t MappedBytes(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// A mapping of `bytes` rounded up to whole huge pages, starting on a huge
// page boundary so every page of it can be one.
void* MapAligned(std::size_t bytes) {
  const std::size_t size = MappedBytes(bytes);
  const std::size_t reserve = size + kHugePage;
  void* raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + size;
  if (start + reserve > end) munmap(reinterpret_cast<void*>(end), start + reserve - end);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* NewPacked24(int width, int height) {
  if (!packed::SizeFits(width, height)) return nullptr;
  const std::size_t bytes = BlockBytes(packed::Stride24(width) * height);
  void* block = bytes >= kMappedFrom ? MapAligned(bytes) : std::malloc(bytes);
  if (block) packed::WriteHeader24(block, width, height);
  return block;
}

void FreePacked(void* block) {
  if (!block) return;
  const std::size_t bytes = BlockBytes(packed::RowBytes(block));
  if (bytes >= kMappedFrom)
    munmap(block, MappedBytes(bytes));
  else
    std::free(block);
}

}  // namespace imagekit

extern "C" int IK5FreeMemory(void* bitmap) {
  imagekit::FreePacked(bitmap);
  return 1;
}

extern "C" void* IK5CreateImage(int width, int height, int bitCount, int red, int green, int blue,
                                int, const char*, const char*, const char*) {
  if (bitCount != 24) return nullptr;
  void* block = imagekit::NewPacked24(width, height);
  if (!block) return nullptr;
  const long long stride = packed::Stride24(width);
  std::uint8_t* rows = packed::Rows(block);
  // Build one row, padding zeroed, and repeat it.
  for (int x = 0; x < width; ++x) {
    rows[x * 3 + 0] = static_cast<std::uint8_t>(blue);
    rows[x * 3 + 1] = static_cast<std::uint8_t>(green);
    rows[x * 3 + 2] = static_cast<std::uint8_t>(red);
  }
  packed::ZeroPadding24(rows, width);
  for (int row = 1; row < height; ++row)
    std::memcpy(rows + row * stride, rows, static_cast<std::size_t>(stride));
  return block;
}
