// Flat-coloured polygon tiles shared by the lattice, hexagon-pattern and
// random polygon mosaics and their previews. A tile's pixels are those of its
// polygon region (even-odd fill; left and top edges in, right and bottom
// edges out, so tiles that share an edge never share a pixel) that lie
// inside the planes (PixelView.h) and inside a clip box. Walking the region's spans gives exactly the pixels
// a point-in-region test per pixel of the box would give, in the same order
// (rows from the lowest y, each row from the lowest x).
#pragma once

#include <algorithm>

#include "effects/engine/PixelView.h"
#include "platform/core/Types.h"
#include "platform/gdi/CRgn.h"

namespace engine {

// Sums of blue, green and red of a layer over a tile, and the pixel count.
struct TileSums {
  long long sum[3] = {0, 0, 0};
  long long count = 0;

  // Integer mean of channel c (count must be positive).
  int Mean(int c) const { return static_cast<int>(sum[c] / count); }
};

// The box of columns left .. right and rows bottom .. top, both ends
// included, cut to the planes, as a clip rectangle with exclusive limits.
inline CRect TileClip(const PixelView& planes, int left, int bottom, int right, int top) {
  return CRect(std::max(left, 0), std::max(bottom, 0), std::min(right + 1, planes.width),
               std::min(top + 1, planes.height));
}

// Sums the source over the region's pixels in clip.
inline TileSums SumTile(const PixelView& planes, const CRgn& region, const CRect& clip) {
  TileSums s;
  long long b = 0, g = 0, r = 0;
  region.ForEachSpanIn(clip, [&](int y, int x0, int x1) {
    const BYTE* p = planes.SourceRow(y) + x0 * 3;
    for (int x = x0; x < x1; ++x, p += 3) {
      b += p[0];
      g += p[1];
      r += p[2];
    }
    s.count += x1 - x0;
  });
  s.sum[0] = b;
  s.sum[1] = g;
  s.sum[2] = r;
  return s;
}

// Writes one colour (blue, green, red) into the target at the region's
// pixels in clip.
inline void FillTile(const PixelView& planes, const CRgn& region, const CRect& clip, BYTE blue, BYTE green,
                     BYTE red) {
  region.ForEachSpanIn(clip, [&](int y, int x0, int x1) {
    BYTE* p = planes.TargetRow(y) + x0 * 3;
    for (int x = x0; x < x1; ++x, p += 3) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  });
}

// Paints the region's pixels in clip in the mean colour of the source over
// them. A tile with no pixel there paints nothing (its mean would divide by
// zero).
inline void PaintMeanRegion(const PixelView& planes, const CRgn& region, const CRect& clip) {
  const TileSums s = SumTile(planes, region, clip);
  if (s.count == 0) return;
  FillTile(planes, region, clip, static_cast<BYTE>(s.Mean(0)), static_cast<BYTE>(s.Mean(1)),
           static_cast<BYTE>(s.Mean(2)));
}

// The same for the region built from the polygon's vertices.
inline void PaintMeanTile(const PixelView& planes, CRgn& region, const CPoint* vertices, int count,
                          const CRect& clip) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  region.CreatePolygonRgn(vertices, count, ALTERNATE);
  PaintMeanRegion(planes, region, clip);
}


}  // namespace engine
