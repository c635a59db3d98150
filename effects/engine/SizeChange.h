// The size change shared by the resize, clean-shrink and roll operations:
// the new zero-filled pixels layer is allocated before anything changes, so
// a size that cannot be held (below 1, a row too long for the byte rule, or
// a block the system refuses) leaves the image as it was. Once the new layer
// is in place, the over and mask layers of the old size are dropped; the
// base layer, still read with the old size, is dropped by FinishSizeChange.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "model/image/CQvImage.h"
#include "model/image/LayerMemory.h"

namespace engine {

// A zero-filled layer of width x height, or nullptr when that size cannot be
// held. The block is freed like every layer (delete[]); on Linux its whole
// 2 MB pages are offered to the kernel as huge pages before they are first
// touched, since faulting in a large new layer 4 KB at a time costs more
// than the operation that fills it.
inline BYTE* AllocSizedLayer(int width, int height) {
  if (width < 1 || height < 1 || width > (INT_MAX - 31) / 24) return nullptr;
  const long long stride = RowStride(width);
  if (static_cast<long long>(height) > static_cast<long long>(PTRDIFF_MAX / 2) / stride) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(stride * height);
  BYTE* layer = layer_memory::TryNewBlock(bytes, true);
  return layer;
}

// Installs a layer from AllocSizedLayer as pixels at the new size.
inline void InstallSizedLayer(CQvImage& img, BYTE* layer, int width, int height) {
  CQvImage::FreeLayer(img.pixels);
  img.pixels = layer;
  img.width = width;
  img.height = height;
  CQvImage::FreeLayer(img.overPixels);
  CQvImage::FreeLayer(img.maskPixels);
}

// After the rows are written: the base layer of the old size goes too.
inline void FinishSizeChange(CQvImage& img) { CQvImage::FreeLayer(img.basePixels); }

}  // namespace engine
