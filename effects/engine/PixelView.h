// The two blocks a core shared by an engine operation and a dialog preview
// works on: the source it reads and the target it writes, both width x height
// pixels of blue, green, red bytes with row y at y x stride bytes from the
// block's start. The engine passes its layers, whose row 0 is the picture's
// bottom row; a preview passes its screen-order region, whose row 0 is the
// top row, or the same region seen bottom-up (Flipped) where the core counts
// rows upward. A core visits and addresses rows in the order of the view it
// is given, so which way is up is decided by the view, never by a second
// copy of the core.
#pragma once

#include <optional>

#include "model/image/CQvImage.h"
#include "model/image/RowFrame.h"

namespace engine {

struct PixelView {
  const BYTE* source = nullptr;
  BYTE* target = nullptr;
  int width = 0;
  int height = 0;
  long long stride = 0;

  const BYTE* SourceAt(int x, int y) const { return source + y * stride + x * 3LL; }
  BYTE* TargetAt(int x, int y) const { return target + y * stride + x * 3LL; }
  const BYTE* SourceRow(int y) const { return source + y * stride; }
  BYTE* TargetRow(int y) const { return target + y * stride; }
  bool Inside(int x, int y) const {
    // A negative coordinate wraps to a large unsigned value, so one
    // comparison tests both ends of the range.
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }

  // The same pixels with the rows in the opposite order: row y of the result
  // is row height - 1 - y of this view.
  PixelView Flipped() const {
    const long long last = static_cast<long long>(height - 1) * stride;
    return {source + last, target + last, width, height, -stride};
  }
};

// The image's basePixels read and pixels written.
inline PixelView LayerView(const CQvImage& img) {
  return {img.basePixels, img.pixels, img.width, img.height, img.Stride()};
}

// Whether a core runs each row (or band, course or cell) inside the engine's
// RowFrame (progress, pump, disabled frame, wait cursor) or, in a preview, as
// plain computation that never touches the frame.
enum class Rows { Framed, Plain };

// A row frame of the given step when framed, nothing otherwise.
class OptionalRowFrame {
 public:
  OptionalRowFrame(Rows rows, int step = 1) {
    if (rows == Rows::Framed) frame_.emplace(step);
  }

 private:
  std::optional<RowFrame> frame_;
};

}  // namespace engine
