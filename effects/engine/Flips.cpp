// Flips: upside down, left to right and both (a half turn). Every pixel of
// pixels is copied from one pixel of basePixels; one progress-driven pass,
// one step per row; the image keeps its size; padding bytes are not touched.
#include <cstring>

#include "effects/engine/EffectFrame.h"

namespace {

// Copies the pixels of one row in reverse order (left to right mirrored).
void CopyMirrored(const BYTE* in, BYTE* out, int width) {
  const BYTE* src = in + static_cast<long long>(width - 1) * 3;
  for (int x = 0; x < width; ++x, src -= 3, out += 3) {
    out[0] = src[0];
    out[1] = src[1];
    out[2] = src[2];
  }
}

}  // namespace

void CQvImage::FlipVertical() {
  if (!engine::BeginEffect(*this)) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  engine::RunRows(*this, [&](int y) {
    std::memcpy(engine::RowOf(pixels, *this, y), engine::RowOf(basePixels, *this, height - 1 - y),
                rowBytes);
  });
}

void CQvImage::FlipHorizontal() {
  if (!engine::BeginEffect(*this)) return;
  engine::RunRows(*this, [&](int y) {
    CopyMirrored(engine::RowOf(basePixels, *this, y), engine::RowOf(pixels, *this, y), width);
  });
}

void CQvImage::FlipBoth() {
  if (!engine::BeginEffect(*this)) return;
  engine::RunRows(*this, [&](int y) {
    CopyMirrored(engine::RowOf(basePixels, *this, height - 1 - y), engine::RowOf(pixels, *this, y),
                 width);
  });
}
