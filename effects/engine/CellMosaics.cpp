// Shaded cell mosaics: beads, circles, weave and crystals. Cells of
// (2r + 1) x (2r + 1) pixels sit on a grid of pitch 2r, band by band (with
// the engine, one row frame per band, stepping the pass's own amount); each
// cell takes the mean of the source plane over its mean area (double
// precision; 0 when no pixel of it is inside) and paints its painted area
// either flat (the mean truncated) or shaded: mean + light - E x shade by the
// byte rule, E a shape function of the offset (dx, dy) from the centre, dy
// counted upward on the screen. Only pixels inside the planes are read or
// written; later cells overwrite earlier ones. The cells are computed on
// every core in strips of columns (RunBands).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/MosaicCores.h"
#include "platform/core/ByteRule.h"

namespace {

using engine::PixelView;
using engine::Rows;

enum class Area { Disc, Square, Diamond };

// Membership of the offset (dx, dy) in an area of the cell; limit is the
// squared radius for discs, the radius for diamonds.
inline bool InArea(Area area, int dx, int dy, int limit) {
  switch (area) {
    case Area::Disc:
      return dx * dx + dy * dy < limit;
    case Area::Diamond:
      return std::abs(dx) + std::abs(dy) <= limit;
    case Area::Square:
      break;
  }
  return true;
}

struct CellShape {
  Area meanArea;
  int meanLimit;
  Area paintArea;
  int paintLimit;
};

// The columns a part of a band paints: [from, to).
struct Columns {
  int from;
  int to;
};

// One cell at (cx, cy) of radius r: mean over the mean area, then
// value(c, mean, dx, dy) written at every pixel of the painted area that
// lies in the given columns.
template <class ValueFn>
void PaintCell(const PixelView& p, int cx, int cy, int r, const CellShape& shape, Columns columns,
               ValueFn&& value) {
  const int x0 = cx - r < 0 ? 0 : cx - r, x1 = cx + r >= p.width ? p.width - 1 : cx + r;
  const int y0 = cy - r < 0 ? 0 : cy - r, y1 = cy + r >= p.height ? p.height - 1 : cy + r;
  if (x0 > x1 || y0 > y1) return;
  const int paintX0 = std::max(x0, columns.from), paintX1 = std::min(x1, columns.to - 1);
  if (paintX0 > paintX1) return;
  long long sum[3] = {0, 0, 0};
  long long count = 0;
  for (int y = y0; y <= y1; ++y) {
    const BYTE* row = p.SourceRow(y);
    for (int x = x0; x <= x1; ++x) {
      if (!InArea(shape.meanArea, x - cx, y - cy, shape.meanLimit)) continue;
      const BYTE* q = row + x * 3;
      sum[0] += q[0];
      sum[1] += q[1];
      sum[2] += q[2];
      ++count;
    }
  }
  double mean[3] = {0.0, 0.0, 0.0};
  if (count > 0)
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<double>(sum[c]) / static_cast<double>(count);
  for (int y = y0; y <= y1; ++y) {
    BYTE* row = p.TargetRow(y);
    for (int x = paintX0; x <= paintX1; ++x) {
      const int dx = x - cx, dy = y - cy;
      if (!InArea(shape.paintArea, dx, dy, shape.paintLimit)) continue;
      value(row + x * 3, mean, dx, dy);
    }
  }
}

// Writes mean + light - E x shade for each channel.
struct Shaded {
  double light;
  double shade;
  void operator()(BYTE* p, const double* mean, double e) const {
    for (int c = 0; c < 3; ++c) p[c] = ByteRule(mean[c] + light - e * shade);
  }
};

inline void Flat(BYTE* p, const double* mean) {
  for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(static_cast<int>(mean[c]));
}

// The least width of the strips of columns the picture is cut into, and the
// rows of bands computed between two returns to the calling thread.
constexpr int kStripColumns = 256;
constexpr int kGroupRows = 128;

// q(y0) mod 2, with q(y0) = y0 / (2r) truncated (never negative: y0 >= -r).
inline int BandParity(int y0, int r) { return (y0 / (2 * r)) % 2; }

// The bands of one pass: y0 = first, first + step, ... while y0 < limit (step
// > 0) or y0 >= limit (step < 0), each stepping the progress by
// progressStep.
struct Bands {
  int first;
  int step;
  int limit;
  int progressStep;
};

// Walks the bands and in each band the centres x0(y0), x0 + 2r, ... while
// below width + 2r; calls cell(cx, y0, band, column, columns) with band and
// column counted from 1, for the cell's pixels in those columns.
//
// Cells read only the source and follow one another band by band, left to
// right, a later cell painting over an earlier one where they meet. So the
// picture is cut into strips of columns computed on every core, each strip
// visiting the cells in that order and painting only its own columns: every
// pixel takes the same writes in the same order as in the cell-by-cell
// pass. The bands go in groups of about kGroupRows rows: the row frames of a
// group's bands first, on the calling thread, then the group's strips. A
// target that is its own source keeps the cell-by-cell pass.
template <class FirstX, class CellFn>
void RunBands(const PixelView& p, Rows rows, int r, const Bands& bands, FirstX&& firstX, CellFn&& cell) {
  const int stripWidth = std::max(kStripColumns, 8 * r);
  const int strips = p.source == p.target ? 1 : std::max(1, (p.width + stripWidth - 1) / stripWidth);
  // The band paints its cells that reach the given columns.
  auto paintBand = [&](int y0, int band, Columns columns) {
    int column = 1;
    for (int cx = firstX(y0); cx < p.width + 2 * r; cx += 2 * r, ++column)
      if (cx + r >= columns.from && cx - r < columns.to) cell(cx, y0, band, column, columns);
  };
  std::vector<int> starts;
  for (int y0 = bands.first; bands.step > 0 ? y0 < bands.limit : y0 >= bands.limit; y0 += bands.step)
    starts.push_back(y0);
  const int count = static_cast<int>(starts.size());
  if (strips == 1) {
    for (int b = 0; b < count; ++b) {
      const engine::OptionalRowFrame frame(rows, bands.progressStep);
      paintBand(starts[b], b + 1, Columns{0, p.width});
    }
    return;
  }
  const int group = std::max(1, kGroupRows / std::abs(bands.step));
  for (int first = 0; first < count; first += group) {
    const int end = std::min(count, first + group);
    for (int b = first; b < end; ++b) const engine::OptionalRowFrame frame(rows, bands.progressStep);
    RowPool::Shared().ForEach(0, strips, [&](int s, int) {
      const Columns columns{s * stripWidth, std::min(p.width, (s + 1) * stripWidth)};
      for (int b = first; b < end; ++b) paintBand(starts[b], b + 1, columns);
    });
  }
}

// A pass of shaded cells whose E is the distance function e(dx, dy).
template <class FirstX, class DistanceFn>
void ShadedPass(const PixelView& p, Rows rows, int r, const Bands& bands, FirstX&& firstX,
                const CellShape& shape, const Shaded& shaded, DistanceFn&& e) {
  RunBands(p, rows, r, bands, firstX, [&](int cx, int cy, int, int, Columns columns) {
    PaintCell(p, cx, cy, r, shape, columns,
              [&](BYTE* q, const double* mean, int dx, int dy) { shaded(q, mean, e(dx, dy)); });
  });
}

inline double Radial(int dx, int dy) { return std::sqrt(static_cast<double>(dx * dx + dy * dy)); }
inline double Manhattan(int dx, int dy) { return static_cast<double>(std::abs(dx) + std::abs(dy)); }

}  // namespace

namespace engine {

void BeadsMosaic(const PixelView& p, int radius, double light, double shade, int squareness, bool lowerLayer,
                 Rows rows) {
  if (radius < 1) return;
  const int r = radius;
  const Shaded shaded{light, shade};
  // The two-layer form steps the bar by r per band in both layers.
  const int upperStep = lowerLayer ? r : 2 * r;
  if (lowerLayer)
    ShadedPass(p, rows, r, {0, 2 * r, p.height + 2 * r, r}, [r](int) { return r / 2; },
               {Area::Disc, r * r, Area::Disc, r * r}, shaded, Radial);
  ShadedPass(p, rows, r, {-r, 2 * r, p.height + 2 * r, upperStep}, [r](int y0) { return r * BandParity(y0, r); },
             {Area::Disc, r * r, Area::Disc, (r + squareness) * (r + squareness)}, shaded, Radial);
}

void CircleMosaic(const PixelView& p, int radius, int squareness, Anchor anchor, Rows rows) {
  if (radius < 1) return;
  const int r = radius, reach = (r + squareness) * (r + squareness);
  // From the region's top the whole lattice moves down by r, and the disc
  // bands count their parity from their own first band.
  const int shift = anchor == Anchor::RegionTop ? r : 0;
  const auto flat = [](BYTE* q, const double* mean, int, int) { Flat(q, mean); };
  const CellShape squares{Area::Disc, reach, Area::Square, 0};
  RunBands(p, rows, r, {shift - r, 2 * r, p.height + 2 * r, 2 * r},
           [r](int y0) { return r * BandParity(y0, r) - r; },
           [&](int cx, int cy, int, int, Columns columns) { PaintCell(p, cx, cy, r, squares, columns, flat); });
  const CellShape discs{Area::Disc, reach, Area::Disc, reach};
  RunBands(p, rows, r, {shift, 2 * r, p.height + 2 * r, 2 * r},
           [r, shift](int y0) { return r * BandParity(y0 - shift, r); },
           [&](int cx, int cy, int, int, Columns columns) { PaintCell(p, cx, cy, r, discs, columns, flat); });
}

void WeaveMosaic(const PixelView& p, int radius, double light, double shade, int pattern, int dySign,
                 Rows rows) {
  if (radius < 1) return;
  const int r = radius;
  const Shaded shaded{light, shade};
  const CellShape square{Area::Square, 0, Area::Square, 0};
  RunBands(p, rows, r, {0, 2 * r, p.height + 2 * r, 2 * r}, [r](int) { return r / 2; },
           [&](int cx, int cy, int band, int column, Columns columns) {
             // The two knit patterns flip their saddle between cells.
             const bool sameSaddle = pattern == 6 ? (band % 3 == 0) == (column % 3 == 0)
                                                  : (band % 2) == (column % 2);
             PaintCell(p, cx, cy, r, square, columns, [&](BYTE* q, const double* mean, int dx, int rowOffset) {
               const int dy = dySign * rowOffset;
               double e = 0.0;
               switch (pattern) {
                 case 1:
                 case 6: e = sameSaddle ? dx * dx - dy * dy : dy * dy - dx * dx; break;
                 case 2: e = std::abs(dx); break;
                 case 3: e = -std::abs(dx); break;
                 case 4: e = dx; break;
                 case 5: e = -dx; break;
                 case 7: e = std::abs(dy); break;
                 case 8: e = -std::abs(dy); break;
                 case 9: e = dy; break;
                 case 10: e = -dy; break;
                 case 11: e = Radial(dx, dy); break;
                 case 12: e = std::abs(dx) + std::abs(dy); break;
                 default: break;
               }
               shaded(q, mean, e);
             });
           });
}

void CrystalMosaic(const PixelView& p, int radius, double light, double shade, bool secondPassUpward,
                   Rows rows) {
  if (radius < 1) return;
  const int r = radius;
  const Shaded shaded{light, shade};
  const CellShape diamond{Area::Square, 0, Area::Diamond, r};
  ShadedPass(p, rows, r, {-r, 2 * r, p.height + 2 * r, r}, [r](int y0) { return -r * (BandParity(y0, r) + 1); },
             diamond, shaded, Manhattan);
  const Bands second = secondPassUpward ? Bands{-r, r, p.height + 2 * r, r}
                                        : Bands{p.height - 1 + 2 * r - p.height % r, -r, -r, r};
  ShadedPass(p, rows, r, second, [r](int y0) { return -r * BandParity(y0, r); }, diamond, shaded, Manhattan);
}

}  // namespace engine

void CQvImage::MosaicBeadsAlt(int radius, double light, double shade, int squareness) {
  if (!engine::BeginEffect(*this)) return;
  engine::BeadsMosaic(engine::LayerView(*this), radius, light, shade, squareness, false, Rows::Framed);
}

void CQvImage::MosaicBeads(int radius, double light, double shade, int squareness) {
  if (!engine::BeginEffect(*this)) return;
  engine::BeadsMosaic(engine::LayerView(*this), radius, light, shade, squareness, true, Rows::Framed);
}

void CQvImage::MosaicCircle(int radius, int squareness) {
  if (!engine::BeginEffect(*this)) return;
  engine::CircleMosaic(engine::LayerView(*this), radius, squareness, engine::Anchor::ImageBottom,
                       Rows::Framed);
}

void CQvImage::MosaicWeave(int radius, double light, double shade, int shape) {
  if (!engine::BeginEffect(*this)) return;
  engine::WeaveMosaic(engine::LayerView(*this), radius, light, shade, shape, 1, Rows::Framed);
}

void CQvImage::MosaicCrystal(int radius, double light, double shade) {
  if (!engine::BeginEffect(*this)) return;
  engine::CrystalMosaic(engine::LayerView(*this), radius, light, shade, false, Rows::Framed);
}

void CQvImage::MosaicCrystalAlt(int radius, double light, double shade) {
  if (!engine::BeginEffect(*this)) return;
  engine::CrystalMosaic(engine::LayerView(*this), radius, light, shade, true, Rows::Framed);
}
