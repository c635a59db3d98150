// The pixels a dialog preview works on: one region of the picture in screen
// order (row 0 is the region's top row, x to the right), 3 bytes per pixel in
// blue, green, red order, rows packed without padding. Preview routines are
// pure functions from a source region and their parameters to a target
// region of the same size; they never see a layer or a widget. Where a
// preview repeats the engine's arithmetic it calls the engine's per-pixel or
// per-row core, with orientation (screen rows down, stored rows up) passed
// as an argument rather than written twice.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Types.h"

namespace preview {

struct Region {
  int width = 0;
  int height = 0;
  std::vector<BYTE> bgr;  // width * height * 3 bytes, top row first

  Region() = default;
  Region(int w, int h) : width(w), height(h), bgr(static_cast<size_t>(w) * h * 3) {}

  BYTE* Row(int y) { return bgr.data() + static_cast<size_t>(y) * width * 3; }
  const BYTE* Row(int y) const { return bgr.data() + static_cast<size_t>(y) * width * 3; }
  BYTE* At(int x, int y) { return Row(y) + 3 * x; }
  const BYTE* At(int x, int y) const { return Row(y) + 3 * x; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The progress of a slow preview: the dialog steps its bar once per source
// row. Routines that are not slow take no progress.
class RowProgress {
 public:
  virtual ~RowProgress() = default;
  virtual void StepRow() = 0;
};

// Columns x0 .. x0 + w - 1 and stored rows y0 .. y0 + h - 1 (counted from the
// bottom row) of a layer of an imageWidth x imageHeight picture, turned into
// screen order: the region's row 0 is stored row y0 + h - 1. The caller
// passes a block inside the picture. These are the pixels that drawing the
// block at 1:1 and reading it back pixel by pixel gives.
Region ExtractRegion(const BYTE* layer, int imageWidth, int imageHeight, int x0, int y0, int w,
                     int h);

}  // namespace preview
