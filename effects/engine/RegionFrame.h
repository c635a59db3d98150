// The frame of the operations restricted to the cut region: the rectangle
// (stored rows, right and bottom exclusive) is limited to the image in the
// caller's CRect, pixels becomes a copy of basePixels, and the rectangle's
// rows are walked from its top member upward with a cancellable frame before
// each. Region membership comes from the region's span list.
#pragma once

#include <cstring>

#include "model/image/CQvImage.h"
#include "model/image/RowFrame.h"
#include "platform/gdi/CRgn.h"

namespace engine {

// Common steps: limit the rectangle, pixels := basePixels. False when there
// is no base to work from.
inline bool BeginRegion(CQvImage& img, CRect* rect) {
  if (rect->top < 0) rect->top = 0;
  if (rect->bottom > img.height) rect->bottom = img.height;
  if (rect->left < 0) rect->left = 0;
  if (rect->right > img.width) rect->right = img.width;
  if (!img.basePixels) return false;
  img.EnsurePixels();
  std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
  return true;
}

// Calls f(x0, x1) for the runs of row y that lie in the region and in the
// rectangle's columns.
template <class F>
void RegionRuns(const CRgn& region, const CRect& rect, int y, F&& f) {
  const auto spans = region.RowSpans(y);
  for (std::size_t i = 0; i + 1 < spans.size(); i += 2) {
    const int x0 = spans[i] > rect.left ? spans[i] : rect.left;
    const int x1 = spans[i + 1] < rect.right ? spans[i + 1] : rect.right;
    if (x0 < x1) f(x0, x1);
  }
}

// Runs f(y) for each rectangle row, cancellable.
template <class F>
bool RegionRows(const CRect& rect, F&& f) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    if (!ContinueRow()) return false;
    f(y);
  }
  return true;
}

}  // namespace engine
