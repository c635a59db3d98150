// Oil painting: every pixel takes the colour of the first window pixel of the
// most frequent brightness class in the (2r + 1) x (2r + 1) window around it.
//
// Class K = trunc(0.59 green + 0.30 red + 0.11 blue) div roughness, summed in
// that order in double precision. Window cells run dy ascending (bottom row
// first), then dx ascending; a cell outside the picture reads the mirror
// image about the pixel, and on pictures smaller than the window the mirrored
// place is clamped to the edge. Ties go to the class met first; when every
// class occurs once the pixel keeps its own colour. Five passes (interior,
// bottom and top bands, left and right strips), one row frame per pass row:
// three times the height for any picture at least 2r + 1 pixels high.
//
// Counting the later cells of the same class for each cell and picking the
// first largest count gives the first cell of the first class of the largest
// frequency; a class histogram of the window finds the same cell in one scan.
#include <algorithm>
#include <vector>

#include "effects/engine/EffectFrame.h"

namespace {

// Source index of offset d about position p in 0 .. n - 1: p + d when inside,
// else p - d, clamped when that is outside too.
inline int Mirror(int p, int d, int n) {
  int q = p + d;
  if (q >= 0 && q < n) return q;
  q = p - d;
  return q < 0 ? 0 : q >= n ? n - 1 : q;
}

struct OilWindow {
  const CQvImage& img;
  int radius;
  const std::vector<BYTE>& keys;  // one class per pixel, rows of width
  std::vector<int> counts = std::vector<int>(256, 0);
  std::vector<int> rows;    // source rows of the window for the current row
  std::vector<int> cells;   // pixel index of every cell, in cell order

  OilWindow(const CQvImage& image, int r, const std::vector<BYTE>& k)
      : img(image), radius(r), keys(k), rows(2 * r + 1), cells((2 * r + 1) * (2 * r + 1)) {}

  // Writes pixel (x, y) of pixels from the window of cells already set.
  void Choose(int x, int y, BYTE* out) {
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) ++counts[keys[cells[i]]];
    int best = 1, chosen = -1;
    for (int i = 0; i < n; ++i) {
      const int c = counts[keys[cells[i]]];
      if (c > best) best = c, chosen = cells[i];
    }
    for (int i = 0; i < n; ++i) counts[keys[cells[i]]] = 0;
    const long long pixel = chosen >= 0 ? chosen : static_cast<long long>(y) * img.width + x;
    const BYTE* p = img.basePixels + (pixel / img.width) * img.Stride() + (pixel % img.width) * 3;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
  }

  // Pixels x0 .. x1 - 1 of row y.
  void Row(int y, int x0, int x1) {
    if (y < 0 || y >= img.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width);
    const int side = 2 * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) rows[dy + radius] = Mirror(y, dy, img.height) * img.width;
    BYTE* out = engine::RowOf(img.pixels, img, y);
    for (int x = x0; x < x1; ++x) {
      int i = 0;
      for (int r = 0; r < side; ++r)
        for (int dx = -radius; dx <= radius; ++dx) cells[i++] = rows[r] + Mirror(x, dx, img.width);
      Choose(x, y, out + x * 3LL);
    }
  }
};

}  // namespace

void CQvImage::OilPainting(int radius, int roughness) {
  // The roughness divides; a window needs a radius of 0 or more.
  if (roughness < 1 || radius < 0) return;
  if (!engine::BeginEffect(*this)) return;
  std::vector<BYTE> keys(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const BYTE* p = engine::RowOf(basePixels, *this, y);
    for (int x = 0; x < width; ++x, p += 3) {
      const double grey = 0.59 * p[1] + 0.30 * p[2] + 0.11 * p[0];
      keys[static_cast<std::size_t>(y) * width + x] = static_cast<BYTE>(static_cast<int>(grey) / roughness);
    }
  }
  OilWindow window(*this, radius, keys);
  const int r = radius, w = width, h = height;
  const auto pass = [&](int y0, int y1, int x0, int x1) {
    for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y) {
      RowFrame frame;
      window.Row(y, x0, x1 + 1);
    }
  };
  pass(r, h - r - 2, r, w - r - 2);
  pass(0, r - 1, r, w - r - 2);
  pass(h - r - 1, h - 1, r, w - r - 2);
  pass(0, h - 1, 0, r - 1);
  pass(0, h - 1, w - r - 1, w - 1);
}
