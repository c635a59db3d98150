// Packed bitmaps of the kit: made with malloc, released with IK5FreeMemory.
#include <cstdlib>
#include <cstring>

#include "imagekit/Codecs.h"
#include "imagekit/ImageKit.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {

void* NewPacked24(int width, int height) {
  if (!packed::SizeFits(width, height)) return nullptr;
  const long long rows = packed::Stride24(width) * height;
  void* block = std::malloc(packed::kHeaderBytes + static_cast<std::size_t>(rows));
  if (block) packed::WriteHeader24(block, width, height);
  return block;
}

void FreePacked(void* block) { std::free(block); }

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
  std::memset(rows + width * 3LL, 0, static_cast<std::size_t>(stride - width * 3LL));
  for (int row = 1; row < height; ++row)
    std::memcpy(rows + row * stride, rows, static_cast<std::size_t>(stride));
  return block;
}
