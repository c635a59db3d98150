// Allocation of large pixel blocks. A fresh block of tens of megabytes is
// faulted in 4 KB page by page on first touch, which on some machines costs
// more than the decode or effect that fills it; offering its whole 2 MB
// pages to the kernel as huge pages before the first touch avoids most of
// that. Blocks are ordinary new[] blocks, freed through FreeBlock.
//
// Effects copy the picture into a base layer and free it again, command
// after command, and every fresh block of the picture's size is faulted in
// and zeroed by the kernel once more. So a freed block of at least
// kSpareMinBytes is kept as the one spare block and handed out again for the
// next request of its size (zero-filled again when asked). At most one block
// is held, the last large block freed (its size taken from the allocator,
// never from the image that freed it): a request of another large size
// releases it first (the picture's size changed), and ReleaseSpare drops it
// (the document closes, the picture's size changes).
//
// A layer can also be the rows of another block taken over whole (the image
// kit's bitmap of a loaded file, whose rows have the layout of a layer):
// Adopt records the block and the function that releases it, and the image
// class's FreeLayer releases that block instead of deleting the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/core/Types.h"

namespace layer_memory {

inline void AdviseHugePages(BYTE* block, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHuge - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

// Blocks smaller than this are left to the allocator, which reuses them
// without the kernel's help.
inline constexpr std::size_t kSpareMinBytes = std::size_t{1} << 20;

// The spare block when it serves a request of `bytes`, else nullptr (a spare
// of another large size is released then).
BYTE* TakeSpare(std::size_t bytes);

// Frees a block of new[]: a large one becomes the spare (releasing the one
// held before), a small one is deleted.
void FreeBlock(BYTE* block);

// Releases the spare block, if one is held.
void ReleaseSpare();

// The bytes the spare block can hold; 0 when none is held.
std::size_t SpareBytes();

// memset(block, 0, bytes) and memcpy(to, from, bytes) for blocks of layer
// size, in pieces of whole 2 MB pages of the target on every thread of the
// row pool (RowPool.h). A fresh block's pages are faulted in and cleared by
// the kernel on their first touch, one page at a time per thread that
// touches it; giving each thread pages of its own lets those faults, and
// the stores, run side by side. Small blocks are filled or copied in place.
void ZeroBytes(BYTE* block, std::size_t bytes);
void CopyBytes(BYTE* to, const BYTE* from, std::size_t bytes);
// CopyBytes into each of the `count` blocks of `to` in one pass: each piece
// of `from` is read once, while it is in the cache, and written to all.
void CopyBytesToEach(BYTE* const* to, int count, const BYTE* from, std::size_t bytes);

// A block of `bytes` (at least 1), zero-filled when asked; throws
// std::bad_alloc when it cannot be had.
inline BYTE* NewBlock(std::size_t bytes, bool zeroFill) {
  const std::size_t n = bytes > 0 ? bytes : 1;
  BYTE* block = TakeSpare(n);
  if (!block) {
    block = new BYTE[n];
    AdviseHugePages(block, n);
  }
  if (zeroFill) ZeroBytes(block, n);
  return block;
}

// As NewBlock, but nullptr instead of an exception.
inline BYTE* TryNewBlock(std::size_t bytes, bool zeroFill) {
  const std::size_t n = bytes > 0 ? bytes : 1;
  BYTE* block = TakeSpare(n);
  if (!block) {
    block = new (std::nothrow) BYTE[n];
    if (!block) return nullptr;
    AdviseHugePages(block, n);
  }
  if (zeroFill) ZeroBytes(block, n);
  return block;
}

using ReleaseFunction = void (*)(void* block);

// From now on `layer` (which lies inside `block`) is released by
// release(block).
void Adopt(BYTE* layer, void* block, ReleaseFunction release);

// Releases the block of an adopted layer and answers true; false (nothing
// done) for a layer that was not adopted.
bool ReleaseAdopted(BYTE* layer);

}  // namespace layer_memory
