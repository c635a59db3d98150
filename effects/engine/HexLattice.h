// The honeycomb lattice shared by the patterned discs and spheres and the
// hexagonal hue rotation: three grids of points (bottom T, left Lf, right Rt)
// built row by row from the cell size, the hexagonal cells anchored on them,
// and the two passes that visit the cells band by band.
//
// Coordinates are stored-layer pixels: x the column, y the stored row (0 at
// the bottom). A cell's pixels are those of the polygon region of its six
// corners (even-odd fill, left and top edges in, right and bottom edges out),
// so cells that share an edge never share a pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "effects/engine/EngineMath.h"
#include "effects/engine/PixelView.h"
#include "platform/core/Types.h"
#include "model/image/RowPool.h"
#include "platform/gdi/CRgn.h"

namespace engine {

class HexLattice {
 public:
  // size: the cell size (side), at least 2. The lattice has 3 + n columns,
  // where n counts the values -size, 0, size, ... below the picture width, and
  // 2 + m rows, where m counts the values -size, -size + step, ... below its
  // height.
  HexLattice(int size, int pictureWidth, int pictureHeight) {
    const int a = size;
    const int h = a / 2;
    step_ = static_cast<int>(0.87 * a);
    const int y1 = static_cast<int>(0.87 * a - a);
    int n = 0;
    for (long long v = -a; v < pictureWidth; v += a) ++n;
    int m = 0;
    for (long long v = -a; v < pictureHeight; v += step_) ++m;
    columns_ = 3 + n;
    rows_ = 2 + m;
    const std::size_t count = static_cast<std::size_t>(rows_) * columns_;
    t_.resize(count);
    lf_.resize(count);
    rt_.resize(count);

    for (int j = 0; j < columns_; ++j) {
      T(0, j) = CPoint(-a + j * a, -a);
      if (j == 0) {
        Rt(0, 0) = CPoint(-a + h, y1);
        Lf(0, 0) = CPoint(-a - h, y1);
      } else {
        Lf(0, j) = Rt(0, j - 1);
        Rt(0, j) = Rt(0, j - 1) + CPoint(a, 0);
      }
    }
    for (int i = 1; i < rows_; ++i) {
      for (int j = 0; j < columns_; ++j) {
        T(i, j) = (i % 2 == 1) ? Rt(i - 1, j) : Lf(i - 1, j);
        if (j == 0) {
          Lf(i, 0) = T(i, 0) + CPoint(-h, step_);
          Rt(i, 0) = T(i, 0) + CPoint(h, step_);
        } else {
          Lf(i, j) = Rt(i, j - 1);
          Rt(i, j) = Lf(i, j) + CPoint(a, 0);
        }
      }
    }
  }

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The vertical distance between lattice rows (trunc(0.87 x size)).
  int Step() const { return step_; }

  const CPoint& T(int i, int j) const { return t_[Index(i, j)]; }
  const CPoint& Lf(int i, int j) const { return lf_[Index(i, j)]; }
  const CPoint& Rt(int i, int j) const { return rt_[Index(i, j)]; }

  // Corners of the cell anchored at (r, c): bottom-left, left tip, top-left,
  // top-right, right tip, bottom-right.
  std::array<CPoint, 6> Cell(int r, int c) const {
    return {T(r, c), Lf(r, c), T(r + 2, c), T(r + 2, c + 1), Rt(r, c + 1), T(r, c + 1)};
  }

  // Visits the cells in the documented order. Pass 1: bands r = 0, 2, ...
  // ((rows - 1) / 2 of them), cells c = 0, 3, 6, ... below columns - 2. Pass
  // 2 (at least 4 rows): bands r = 1, 3, ... ((rows - 2) / 2), cells c = 1, 4,
  // ... below columns - 2. Each band runs inside one row frame whose progress
  // step is the lattice's row step, or bare for a preview. cell(r, c) is
  // called per cell.
  template <class CellFn>
  void ForEachCell(CellFn&& cell, engine::Rows rows = engine::Rows::Framed) const {
    const int lastColumn = columns_ - 2;
    for (int pass = 0; pass < 2; ++pass) {
      if (rows_ < 3 + pass) continue;
      const int bands = (rows_ - 1 - pass) / 2;
      for (int band = 0; band < bands; ++band) {
        const int r = pass + 2 * band;
        const OptionalRowFrame frame(rows, step_);
        for (int c = pass; c < lastColumn; c += 3) cell(r, c);
      }
    }
  }

  // ForEachCell with the cells computed on every core: cell(r, c, slot),
  // slot numbering the thread (0 .. engine::Slots() - 1) for its scratch.
  // The cells of one pass never share a pixel (they tile the plane with
  // those of the other pass), so a cell that reads only the source and the
  // target pixels it writes gives the same bytes in any order within its
  // pass. The bands go in groups of about kGroupRows rows: the row frames of
  // a group's bands first, on the calling thread, then its cells side by
  // side; the passes follow one another.
  template <class CellFn>
  void ForEachCellInParallel(CellFn&& cell, engine::Rows rows = engine::Rows::Framed) const {
    constexpr int kCellsPerItem = 4;
    constexpr int kGroupRows = 128;
    const int lastColumn = columns_ - 2;
    const int group = std::max(1, kGroupRows / std::max(1, 2 * step_));
    for (int pass = 0; pass < 2; ++pass) {
      if (rows_ < 3 + pass) continue;
      const int bands = (rows_ - 1 - pass) / 2;
      const int cells = lastColumn > pass ? (lastColumn - pass + 2) / 3 : 0;
      const int itemsPerBand = (cells + kCellsPerItem - 1) / kCellsPerItem;
      for (int first = 0; first < bands; first += group) {
        const int end = std::min(bands, first + group);
        for (int band = first; band < end; ++band) const OptionalRowFrame frame(rows, step_);
        RowPool::Shared().ForEach(0, (end - first) * itemsPerBand, [&](int item, int slot) {
          const int r = pass + 2 * (first + item / itemsPerBand);
          const int from = (item % itemsPerBand) * kCellsPerItem;
          const int to = std::min(cells, from + kCellsPerItem);
          for (int k = from; k < to; ++k) cell(r, pass + 3 * k, slot);
        });
      }
    }
  }

 private:
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i) * columns_ + j; }
  CPoint& T(int i, int j) { return t_[Index(i, j)]; }
  CPoint& Lf(int i, int j) { return lf_[Index(i, j)]; }
  CPoint& Rt(int i, int j) { return rt_[Index(i, j)]; }

  int step_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<CPoint> t_, lf_, rt_;
};

// Calls f(y, xBegin, xEnd) for the spans of the cell's region that lie in
// clip, rows in increasing y, spans left to right. region is reused between
// cells to keep its storage.
template <class SpanFn>
void ForEachCellSpan(CRgn& region, const std::array<CPoint, 6>& corners, const CRect& clip, SpanFn&& f) {
  region.CreatePolygonRgn(corners.data(), 6, ALTERNATE);
  region.ForEachSpanIn(clip, f);
}

// Centre of a cell: the sums of the six corner coordinates divided by 6,
// each truncated toward zero.
inline CPoint CellCentre(const std::array<CPoint, 6>& corners) {
  int sx = 0;
  int sy = 0;
  for (const CPoint& p : corners) {
    sx += p.x;
    sy += p.y;
  }
  return {sx / 6, sy / 6};
}

// Light point of position 1 .. 6: the integer average of the centre and the
// corners p and p + 1 (modulo 6), going round from the upper left corner;
// position 0 (and anything else) is the centre.
inline CPoint CellLightPoint(const std::array<CPoint, 6>& corners, CPoint centre, int position) {
  if (position < 1 || position > 6) return centre;
  const CPoint& first = corners[position % 6];
  const CPoint& second = corners[(position + 1) % 6];
  return {(first.x + second.x + centre.x) / 3, (first.y + second.y + centre.y) / 3};
}

// Which way the rows of the planes a lattice lies on run on the display:
// upward (the engine's stored rows) or downward (a preview's screen rows).
enum class RowOrder { Upward, Downward };

// The light point of a position as the display shows it: on rows that run
// downward the corners are taken mirrored top for bottom (2 for 0, 3 for 5),
// so every position keeps its direction on the display.
inline CPoint CellLightPoint(const std::array<CPoint, 6>& corners, CPoint centre, int position, RowOrder rows) {
  if (rows == RowOrder::Upward) return CellLightPoint(corners, centre, position);
  const std::array<CPoint, 6> mirrored = {corners[2], corners[1], corners[0], corners[5], corners[4], corners[3]};
  return CellLightPoint(mirrored, centre, position);
}

// The distance of a pixel from a cell point: the square root of the 32-bit
// integer sum of squares, in double precision.
inline double CellDistance(int dx, int dy) { return std::sqrt(static_cast<double>(dx * dx + dy * dy)); }

// The shaded sphere of a cell: pixels at radius or more from the centre take
// the background colour; nearer ones get each channel of base moved by
// brightness - trunc(shade x distance to the light point), clamped to
// 0 .. 255. base may be the pixel itself.
struct SphereShading {
  double radius;
  int shade;
  int brightness;
  BYTE blue, green, red;
};

template <class Channel>
inline void PaintSpherePixel(BYTE* p, const Channel* base, int x, int y, CPoint centre, CPoint light,
                             const SphereShading& s) {
  if (CellDistance(centre.x - x, centre.y - y) >= s.radius) {
    p[0] = s.blue;
    p[1] = s.green;
    p[2] = s.red;
    return;
  }
  const int k = static_cast<int>(s.shade * CellDistance(light.x - x, light.y - y));
  for (int ch = 0; ch < 3; ++ch) p[ch] = ClampAdd(base[ch], s.brightness - k);
}

}  // namespace engine
