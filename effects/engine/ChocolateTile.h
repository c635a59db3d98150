// Rectangular tiles painted in their mean colour. A tile of w x l pixels has
// its first corner at (x0, y0) of the planes (PixelView.h); with the engine's
// bottom-up rows, row j = 0 is the tile's bottom row on the screen. Only
// pixels inside the planes are read or written.
//
// The flat tile takes the integer mean of the source under it. The bevelled
// tile of the chocolate-bar mosaics takes the mean (double, truncated) with a
// light bevel on the left and top and a dark one on the right and bottom,
// joined by 45-degree mitres. Steps in order, each overwriting the earlier
// ones: fill; left edge (columns 0 .. b - 1); right edge (columns w - b - 1 ..
// w - 1); bottom edge (row j from column j, for j < b and j < w); top edge
// (row l - 1 - k up to column w - 2 - k, k < b); the last two swap places
// when the light edge is not painted last. The edges are not clipped to the
// tile. A tile with no pixel inside has the mean 0, 0, 0.
#pragma once

#include "effects/engine/PixelView.h"
#include "platform/core/ByteRule.h"

namespace engine {

// The part of a w x l tile at (x0, y0) that lies inside the planes (columns
// xs .. xe - 1, rows ys .. ye - 1) and the 64-bit channel sums of the source
// over it.
struct TileBox {
  int xs, xe, ys, ye;
  long long sum[3] = {0, 0, 0};

  bool IsEmpty() const { return xs >= xe || ys >= ye; }
  long long Count() const { return IsEmpty() ? 0 : static_cast<long long>(xe - xs) * (ye - ys); }
};

inline TileBox SumTileBox(const PixelView& planes, int x0, int y0, int w, int l) {
  TileBox box{x0 < 0 ? 0 : x0, x0 + w > planes.width ? planes.width : x0 + w, y0 < 0 ? 0 : y0,
              y0 + l > planes.height ? planes.height : y0 + l};
  for (int y = box.ys; y < box.ye; ++y) {
    const BYTE* p = planes.SourceRow(y) + box.xs * 3;
    for (int x = box.xs; x < box.xe; ++x, p += 3) {
      box.sum[0] += p[0];
      box.sum[1] += p[1];
      box.sum[2] += p[2];
    }
  }
  return box;
}

// The flat tile: every pixel of it inside the planes takes the integer mean;
// a tile wholly outside is left alone.
inline void PaintMeanBox(const PixelView& planes, int x0, int y0, int w, int l) {
  const TileBox box = SumTileBox(planes, x0, y0, w, l);
  const long long count = box.Count();
  if (count == 0) return;
  const BYTE mean[3] = {static_cast<BYTE>(box.sum[0] / count), static_cast<BYTE>(box.sum[1] / count),
                        static_cast<BYTE>(box.sum[2] / count)};
  for (int y = box.ys; y < box.ye; ++y) {
    BYTE* p = planes.TargetRow(y) + box.xs * 3;
    for (int x = box.xs; x < box.xe; ++x, p += 3) {
      p[0] = mean[0];
      p[1] = mean[1];
      p[2] = mean[2];
    }
  }
}

inline void PaintChocolateTile(const PixelView& planes, int x0, int y0, int w, int l, int b, int lightAmount,
                               int darkAmount, bool lightEdgeLast = true) {
  const TileBox box = SumTileBox(planes, x0, y0, w, l);
  const long long count = box.Count();
  BYTE mean[3] = {0, 0, 0}, light[3], dark[3];
  for (int c = 0; c < 3; ++c) {
    if (count > 0) mean[c] = static_cast<BYTE>(static_cast<int>(static_cast<double>(box.sum[c]) / count));
    light[c] = ByteRule(mean[c] + lightAmount);
    dark[c] = ByteRule(mean[c] - darkAmount);
  }
  // Paints tile columns i0 .. i1 of tile row j, clipped to the planes.
  const auto span = [&](int j, int i0, int i1, const BYTE* color) {
    const int y = y0 + j;
    if (y < 0 || y >= planes.height) return;
    const int a = x0 + i0 < 0 ? 0 : x0 + i0;
    const int e = x0 + i1 >= planes.width ? planes.width - 1 : x0 + i1;
    BYTE* p = planes.TargetRow(y) + a * 3;
    for (int x = a; x <= e; ++x, p += 3) {
      p[0] = color[0];
      p[1] = color[1];
      p[2] = color[2];
    }
  };
  const auto darkEdge = [&] {
    for (int j = 0; j < b && j < w; ++j) span(j, j, w - 1, dark);
  };
  const auto lightEdge = [&] {
    for (int k = 0; k < b; ++k) span(l - 1 - k, 0, w - 2 - k, light);
  };
  for (int j = 0; j < l; ++j) span(j, 0, w - 1, mean);
  for (int j = 0; j < l; ++j) span(j, 0, b - 1, light);
  for (int j = 0; j < l; ++j) span(j, w - b - 1, w - 1, dark);
  if (lightEdgeLast) {
    darkEdge();
    lightEdge();
  } else {
    lightEdge();
    darkEdge();
  }
}

}  // namespace engine
