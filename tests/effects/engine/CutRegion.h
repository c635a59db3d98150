// The cut polygon as the region commands hand it to the image: the region
// built from the points (stored rows) with alternate fill, and the rectangle
// from the smallest to the largest column and row, the largest exclusive.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/CRgn.h"

namespace enginetest {

struct CutRegion {
  CRgn region;
  CRect rect;
  explicit CutRegion(const std::vector<CPoint>& points) {
    region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    rect = CRect(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const CPoint& p : points) {
      rect.left = std::min(rect.left, p.x);
      rect.top = std::min(rect.top, p.y);
      rect.right = std::max(rect.right, p.x);
      rect.bottom = std::max(rect.bottom, p.y);
    }
  }
};

}  // namespace enginetest
