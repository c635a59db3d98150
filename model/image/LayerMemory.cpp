#include "model/image/LayerMemory.h"

#include <malloc.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "model/image/RowPool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTHORP_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZANTHORP_ADDRESS_SANITIZER)
#define ZANTHORP_ADDRESS_SANITIZER 1
#endif
#if defined(ZANTHORP_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace layer_memory {

namespace {

struct Adopted {
  BYTE* layer;
  void* block;
  ReleaseFunction release;
};

// Few layers are alive at once, so a list is enough. The list and its lock
// are never destroyed: an image that outlives them (one held by an object
// destroyed at exit after them) must still find its layer.
std::mutex& AdoptedMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::vector<Adopted>& AdoptedLayers() {
  static std::vector<Adopted>* layers = new std::vector<Adopted>;
  return *layers;
}

// The spare block and the bytes it can hold. Like the list above, never
// destroyed, so a layer freed at exit still finds them.
struct Spare {
  std::mutex mutex;
  BYTE* block = nullptr;
  std::size_t capacity = 0;
};
Spare& TheSpare() {
  static Spare* spare = new Spare;
  return *spare;
}

// A request this much smaller than the spare still takes it: the allocator
// rounds a large block up to whole pages.
constexpr std::size_t kSpareSlack = std::size_t{64} << 10;

// While held, the spare is out of bounds for the address sanitizer, so a
// use of a freed layer is still reported.
void Hide(BYTE* block, std::size_t bytes) {
#if defined(ZANTHORP_ADDRESS_SANITIZER)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}
void Show(BYTE* block, std::size_t bytes) {
#if defined(ZANTHORP_ADDRESS_SANITIZER)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

// Takes the spare out of its slot (nullptr when none is held).
BYTE* Detach(Spare& spare, std::size_t& capacity) {
  BYTE* block = spare.block;
  capacity = spare.capacity;
  spare.block = nullptr;
  spare.capacity = 0;
  return block;
}

void Delete(BYTE* block, std::size_t capacity) {
  if (!block) return;
  Show(block, capacity);
  delete[] block;
}

// The pieces of ZeroBytes and CopyBytes: whole huge pages of the target.
constexpr std::uintptr_t kPiece = std::uintptr_t{1} << 21;

// Runs part(offset, length) over bytes 0 .. bytes - 1 of a block at `start`,
// cut at the 2 MB boundaries of its addresses, on the row pool's threads.
template <class Part>
void InPieces(const BYTE* start, std::size_t bytes, Part&& part) {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t end = begin + bytes;
  const std::uintptr_t firstPiece = begin & ~(kPiece - 1);
  const int pieces = static_cast<int>((end - firstPiece + kPiece - 1) / kPiece);
  RowPool::Shared().ForEach(0, pieces, [&](int piece, int) {
    const std::uintptr_t from = std::max(begin, firstPiece + static_cast<std::uintptr_t>(piece) * kPiece);
    const std::uintptr_t to = std::min(end, firstPiece + static_cast<std::uintptr_t>(piece + 1) * kPiece);
    part(static_cast<std::size_t>(from - begin), static_cast<std::size_t>(to - from));
  });
}

}  // namespace

void ZeroBytes(BYTE* block, std::size_t bytes) {
  if (bytes < 2 * kPiece) {
    std::memset(block, 0, bytes);
    return;
  }
  InPieces(block, bytes, [block](std::size_t offset, std::size_t length) { std::memset(block + offset, 0, length); });
}

void CopyBytes(BYTE* to, const BYTE* from, std::size_t bytes) { CopyBytesToEach(&to, 1, from, bytes); }

void CopyBytesToEach(BYTE* const* to, int count, const BYTE* from, std::size_t bytes) {
  if (count <= 0) return;
  if (bytes < 2 * kPiece) {
    for (int i = 0; i < count; ++i) std::memcpy(to[i], from, bytes);
    return;
  }
  InPieces(to[0], bytes, [to, count, from](std::size_t offset, std::size_t length) {
    for (int i = 0; i < count; ++i) std::memcpy(to[i] + offset, from + offset, length);
  });
}

BYTE* TakeSpare(std::size_t bytes) {
  Spare& spare = TheSpare();
  BYTE* block = nullptr;
  std::size_t capacity = 0;
  {
    std::lock_guard<std::mutex> lock(spare.mutex);
    if (!spare.block) return nullptr;
    const bool fits = bytes <= spare.capacity && spare.capacity - bytes < kSpareSlack;
    if (!fits && bytes < kSpareMinBytes) return nullptr;  // a small block: the spare stays
    block = Detach(spare, capacity);
    if (fits) {
      Show(block, bytes);
      return block;
    }
  }
  Delete(block, capacity);  // a large block of another size: the picture's size changed
  return nullptr;
}

void FreeBlock(BYTE* block) {
  if (!block) return;
  const std::size_t capacity = malloc_usable_size(block);
  if (capacity < kSpareMinBytes) {
    delete[] block;
    return;
  }
  Hide(block, capacity);
  Spare& spare = TheSpare();
  BYTE* previous = nullptr;
  std::size_t previousCapacity = 0;
  {
    std::lock_guard<std::mutex> lock(spare.mutex);
    previous = Detach(spare, previousCapacity);
    spare.block = block;
    spare.capacity = capacity;
  }
  Delete(previous, previousCapacity);
}

void ReleaseSpare() {
  Spare& spare = TheSpare();
  BYTE* block = nullptr;
  std::size_t capacity = 0;
  {
    std::lock_guard<std::mutex> lock(spare.mutex);
    block = Detach(spare, capacity);
  }
  Delete(block, capacity);
}

std::size_t SpareBytes() {
  Spare& spare = TheSpare();
  std::lock_guard<std::mutex> lock(spare.mutex);
  return spare.capacity;
}

void Adopt(BYTE* layer, void* block, ReleaseFunction release) {
  std::lock_guard<std::mutex> lock(AdoptedMutex());
  AdoptedLayers().push_back({layer, block, release});
}

bool ReleaseAdopted(BYTE* layer) {
  Adopted found{};
  {
    std::lock_guard<std::mutex> lock(AdoptedMutex());
    std::vector<Adopted>& layers = AdoptedLayers();
    const auto it = std::find_if(layers.begin(), layers.end(), [layer](const Adopted& a) { return a.layer == layer; });
    if (it == layers.end()) return false;
    found = *it;
    layers.erase(it);
  }
  found.release(found.block);
  return true;
}

}  // namespace layer_memory
