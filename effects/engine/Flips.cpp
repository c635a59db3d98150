// Flips: upside down, left to right and both (a half turn). Every pixel of
// pixels is copied from one pixel of basePixels; one progress-driven pass,
// one step per row; the image keeps its size; padding bytes are not touched.
#include <cstring>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/ReversedRows.h"

void CQvImage::FlipVertical() {
  if (!engine::BeginEffect(*this)) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  engine::RunStreamedRows(*this, [&](int y, BYTE* out) {
    std::memcpy(out, engine::RowOf(basePixels, *this, height - 1 - y), rowBytes);
  });
}

void CQvImage::FlipHorizontal() {
  if (!engine::BeginEffect(*this)) return;
  engine::RunStreamedRows(*this, [&](int y, BYTE* out) {
    engine::CopyReversedRow(engine::RowOf(basePixels, *this, y), out, width);
  });
}

void CQvImage::FlipBoth() {
  if (!engine::BeginEffect(*this)) return;
  engine::RunStreamedRows(*this, [&](int y, BYTE* out) {
    engine::CopyReversedRow(engine::RowOf(basePixels, *this, height - 1 - y), out, width);
  });
}
