// The bevelled tile of the chocolate-bar mosaics: a tile of w x l pixels with
// its lower left corner at (x0, y0) (stored rows, so j = 0 is the tile's
// bottom row on the screen) gets the mean colour of basePixels under it,
// truncated, with a light bevel on the left and top and a dark one on the
// right and bottom, joined by 45-degree mitres. Steps in order, each
// overwriting the earlier ones: fill; left edge (columns 0 .. b - 1); right
// edge (columns w - b - 1 .. w - 1); bottom edge (row j from column j, for
// j < b and j < w); top edge (row l - 1 - k up to column w - 2 - k, k < b).
// The edges are not clipped to the tile; only pixels inside the image are
// read or written. A tile with no pixel inside has the mean 0, 0, 0.
#pragma once

#include "model/image/CQvImage.h"

namespace engine {

// The part of a w x l tile at (x0, y0) that lies inside the image (columns
// xs .. xe - 1, rows ys .. ye - 1) and the 64-bit channel sums of basePixels
// over it.
struct TileBox {
  int xs, xe, ys, ye;
  long long sum[3] = {0, 0, 0};

  bool IsEmpty() const { return xs >= xe || ys >= ye; }
  long long Count() const { return IsEmpty() ? 0 : static_cast<long long>(xe - xs) * (ye - ys); }
};

inline TileBox SumTileBox(const CQvImage& img, int x0, int y0, int w, int l) {
  TileBox box{x0 < 0 ? 0 : x0, x0 + w > img.width ? img.width : x0 + w, y0 < 0 ? 0 : y0,
              y0 + l > img.height ? img.height : y0 + l};
  const long long stride = img.Stride();
  for (int y = box.ys; y < box.ye; ++y) {
    const BYTE* p = img.basePixels + y * stride + box.xs * 3;
    for (int x = box.xs; x < box.xe; ++x, p += 3) {
      box.sum[0] += p[0];
      box.sum[1] += p[1];
      box.sum[2] += p[2];
    }
  }
  return box;
}

inline void PaintChocolateTile(CQvImage& img, int x0, int y0, int w, int l, int b, int lightAmount,
                               int darkAmount) {
  const long long stride = img.Stride();
  const TileBox box = SumTileBox(img, x0, y0, w, l);
  const long long count = box.Count();
  BYTE mean[3] = {0, 0, 0}, light[3], dark[3];
  for (int c = 0; c < 3; ++c) {
    if (count > 0) mean[c] = static_cast<BYTE>(static_cast<int>(static_cast<double>(box.sum[c]) / count));
    light[c] = ByteRule(mean[c] + lightAmount);
    dark[c] = ByteRule(mean[c] - darkAmount);
  }
  // Paints tile columns i0 .. i1 of tile row j, clipped to the image.
  const auto span = [&](int j, int i0, int i1, const BYTE* color) {
    const int y = y0 + j;
    if (y < 0 || y >= img.height) return;
    const int a = x0 + i0 < 0 ? 0 : x0 + i0;
    const int e = x0 + i1 >= img.width ? img.width - 1 : x0 + i1;
    BYTE* p = img.pixels + y * stride + a * 3;
    for (int x = a; x <= e; ++x, p += 3) {
      p[0] = color[0];
      p[1] = color[1];
      p[2] = color[2];
    }
  };
  for (int j = 0; j < l; ++j) span(j, 0, w - 1, mean);
  for (int j = 0; j < l; ++j) span(j, 0, b - 1, light);
  for (int j = 0; j < l; ++j) span(j, w - b - 1, w - 1, dark);
  for (int j = 0; j < b && j < w; ++j) span(j, j, w - 1, dark);
  for (int k = 0; k < b; ++k) span(l - 1 - k, 0, w - 2 - k, light);
}

}  // namespace engine
