// The two blocks an effect rule shared with the dialog previews works on:
// the source it reads and the target it writes, of one layout (rows `stride`
// bytes apart, row 0 first in memory, blue, green, red bytes per pixel). The
// engine passes its layers, whose row 0 is the picture's bottom row; a
// preview passes its screen-order region, whose row 0 is the top row. Every
// shared rule visits and addresses rows in memory order, so which way is up
// is decided by the blocks passed, never by a second copy of the rule.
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
};

// The image's basePixels read and pixels written.
inline PixelView LayerView(CQvImage& img) {
  return {img.basePixels, img.pixels, img.width, img.height, img.Stride()};
}

// Whether a shared rule runs each row (or band) inside the engine's RowFrame
// (progress, pump, wait cursor) or, in a preview, as plain computation.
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
