// Where the preview region lies and how the thumbnail shows it: the
// arithmetic every effect dialog shares, kept apart from the widgets so it
// can be checked number by number.
//
// The region's origin is (originX, originY): its left column and its lowest
// stored row (rows count from the bottom of the picture). W x H is the size
// of the preview frame in pixels. The thumbnail shows the picture at scale s,
// a single-precision float, and every conversion to an integer truncates
// toward zero, in single precision as the thumbnail's own drawing does.
#pragma once

#include "platform/core/Types.h"

namespace preview {

// Columns x0 .. x1 - 1 and stored rows y0 .. y1 - 1 of the picture.
struct Block {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const Block&) const = default;
};

// The smaller of tw / width and th / height, as a float; 0 for an empty
// picture.
float ThumbnailScale(int tw, int th, int width, int height);

// The region of a W x H frame at the origin, intersected with the picture.
Block PreviewBlock(int originX, int originY, int W, int H, int width, int height);

// How the red frame's products and sums round before they are truncated:
// in single precision as the effect dialogs draw it, or in double precision
// from the single-precision scale, as the clean-reduce dialog does.
enum class FramePrecision { Single, Double };

// The red frame around the region in thumbnail pixels, one pixel inside
// the region's scaled outline, clipped to the drawn picture; {0, 0, 0, 0}
// when nothing of it lies on the picture. The outline is drawn through
// (left, top), (left, bottom), (right, bottom), (right, top).
CRect RedFrame(float s, int originX, int originY, int W, int H, int width, int height,
               FramePrecision precision = FramePrecision::Single);

// The origin for a cursor dx, dy pixels right of and below the thumbnail's
// top-left corner: the cursor's column, and the row just above the cursor's
// row as the region's lowest row; then held so that a W x H region lies
// inside the picture where it can, and never negative.
CPoint OriginFromCursor(float s, int dx, int dy, int W, int H, int width, int height);

}  // namespace preview
