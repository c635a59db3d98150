/*
 * Converts between picture pixels and the thumbnail. It computes the scale that fits the picture
 * and clips the preview region to the picture. It also places the red frame in top-down thumbnail
 * rows and picks the origin for a cursor, held inside the picture.
 */
#include "effects/previews/PreviewGeometry.h"

#include <algorithm>

namespace preview {

float ThumbnailScale(int tw, int th, int width, int height) {
  // For example, tw 200 and th 150 on an 800 x 400 picture give 0.25 and 0.375, so the scale is
  // 0.25.
  if (width <= 0 || height <= 0) return 0.0f;
  const float sx = static_cast<float>(tw) / static_cast<float>(width);
  const float sy = static_cast<float>(th) / static_cast<float>(height);
  return std::min(sx, sy);
}

Block PreviewBlock(int originX, int originY, int W, int H, int width, int height) {
  Block b;
  b.x0 = std::max(originX, 0);
  b.y0 = std::max(originY, 0);
  b.x1 = std::min(originX + W, width);
  b.y1 = std::min(originY + H, height);
  // Any empty intersection comes back as the all-zero block, so every empty block compares equal.
  if (b.Empty()) return Block{};
  return b;
}

namespace {

// The red frame with every product and sum rounded to Real.
template <class Real>
CRect RedFrameIn(Real s, int originX, int originY, int W, int H, int width, int height) {
  const int left = static_cast<int>(static_cast<Real>(originX) * s + Real(1));
  const int right = static_cast<int>(static_cast<Real>(originX + W) * s - Real(1));
  // Thumbnail rows count from the top, so the bottom edge comes from height - originY. For
  // example, s 0.5, originX 10, W 100, originY 20, H 60 and height 200 give left 6, right 54,
  // bottom 89 and top 60.
  const int bottom = static_cast<int>(static_cast<Real>(height - originY) * s - Real(1));
  const int top = static_cast<int>(static_cast<Real>(bottom) - static_cast<Real>(H) * s + Real(1));
  const CRect drawn(0, 0, static_cast<int>(static_cast<Real>(width) * s),
                    static_cast<int>(static_cast<Real>(height) * s));
  CRect frame;
  frame.IntersectRect(CRect(left, top, right, bottom), drawn);
  return frame;
}

}  // namespace

CRect RedFrame(float s, int originX, int originY, int W, int H, int width, int height, FramePrecision precision) {
  if (precision == FramePrecision::Double)
    return RedFrameIn<double>(s, originX, originY, W, H, width, height);
  return RedFrameIn<float>(s, originX, originY, W, H, width, height);
}

CPoint OriginFromCursor(float s, int dx, int dy, int W, int H, int width, int height) {
  CPoint origin;
  if (s > 0.0f) {
    // A cursor far outside a tiny thumbnail must not overflow the integer.
    auto column = [s](int d) {
      const float v = static_cast<float>(d) / s;
      return v >= 2.0e9f ? 2000000000 : v <= -2.0e9f ? -2000000000 : static_cast<int>(v);
    };
    origin.x = column(dx);
    origin.y = height - column(dy);
  }
  // Upper bounds are applied first, then lower ones: width 100, W 40 and x 80 give 60, while W 120
  // gives -20 and then 0.
  if (origin.x + W > width) origin.x = width - W;
  if (origin.y + H > height) origin.y = height - H;
  if (origin.x < 0) origin.x = 0;
  if (origin.y < 0) origin.y = 0;
  return origin;
}

}  // namespace preview
