// Shaded cell mosaics: beads, circles, weave and crystals. Cells of
// (2r + 1) x (2r + 1) pixels sit on a grid of pitch 2r, band by band (one
// row frame per band, stepping the pass's own amount); each cell takes the
// mean of basePixels over its mean area (double precision; 0 when no pixel of
// it is inside) and paints its painted area either flat (the mean truncated)
// or shaded: mean + light - E x shade by the byte rule, E a shape function of
// the offset (dx, dy) from the centre, dy counted upward on the screen.
// Only pixels inside the image are read or written; later cells overwrite
// earlier ones.
#include <cmath>
#include <cstdlib>

#include "effects/engine/EffectFrame.h"
#include "platform/core/ByteRule.h"

namespace {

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

// One cell at (cx, cy) of radius r: mean over the mean area, then
// value(c, mean, dx, dy) written at every pixel of the painted area.
template <class ValueFn>
void PaintCell(CQvImage& img, int cx, int cy, int r, const CellShape& shape, ValueFn&& value) {
  const int x0 = cx - r < 0 ? 0 : cx - r, x1 = cx + r >= img.width ? img.width - 1 : cx + r;
  const int y0 = cy - r < 0 ? 0 : cy - r, y1 = cy + r >= img.height ? img.height - 1 : cy + r;
  if (x0 > x1 || y0 > y1) return;
  const long long stride = img.Stride();
  long long sum[3] = {0, 0, 0};
  long long count = 0;
  for (int y = y0; y <= y1; ++y) {
    const BYTE* row = img.basePixels + y * stride;
    for (int x = x0; x <= x1; ++x) {
      if (!InArea(shape.meanArea, x - cx, y - cy, shape.meanLimit)) continue;
      const BYTE* p = row + x * 3;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      ++count;
    }
  }
  double mean[3] = {0.0, 0.0, 0.0};
  if (count > 0)
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<double>(sum[c]) / static_cast<double>(count);
  for (int y = y0; y <= y1; ++y) {
    BYTE* row = img.pixels + y * stride;
    for (int x = x0; x <= x1; ++x) {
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

// q(y0) mod 2, with q(y0) = y0 / (2r) truncated (never negative: y0 >= -r).
inline int BandParity(int y0, int r) { return (y0 / (2 * r)) % 2; }

// Walks the bands y0 = first, first + step, ... while y0 < limit (step > 0)
// or y0 >= limit (step < 0), one row frame of progressStep per band, and in
// each band the centres x0(y0), x0 + 2r, ... while below width + 2r; calls
// cell(cx, y0, band, column) with band and column counted from 1.
template <class FirstX, class CellFn>
void RunBands(const CQvImage& img, int r, int first, int step, int limit, int progressStep,
              FirstX&& firstX, CellFn&& cell) {
  int band = 1;
  for (int y0 = first; step > 0 ? y0 < limit : y0 >= limit; y0 += step, ++band) {
    RowFrame frame(progressStep);
    int column = 1;
    for (int cx = firstX(y0); cx < img.width + 2 * r; cx += 2 * r, ++column) cell(cx, y0, band, column);
  }
}

// The shaded beads of MosaicBeadsAlt and the second layer of MosaicBeads.
void BeadsLayer(CQvImage& img, int r, double light, double shade, int s, int progressStep) {
  const Shaded shaded{light, shade};
  const CellShape shape{Area::Disc, r * r, Area::Disc, (r + s) * (r + s)};
  RunBands(img, r, -r, 2 * r, img.height + 2 * r, progressStep,
           [r](int y0) { return r * BandParity(y0, r); },
           [&](int cx, int cy, int, int) {
             PaintCell(img, cx, cy, r, shape, [&](BYTE* p, const double* mean, int dx, int dy) {
               shaded(p, mean, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
             });
           });
}

// One layer of crystal diamonds.
template <class FirstX>
void CrystalLayer(CQvImage& img, int r, double light, double shade, int first, int step, int limit,
                  FirstX&& firstX) {
  const Shaded shaded{light, shade};
  const CellShape shape{Area::Square, 0, Area::Diamond, r};
  RunBands(img, r, first, step, limit, r, firstX, [&](int cx, int cy, int, int) {
    PaintCell(img, cx, cy, r, shape, [&](BYTE* p, const double* mean, int dx, int dy) {
      shaded(p, mean, static_cast<double>(std::abs(dx) + std::abs(dy)));
    });
  });
}

void CrystalFirstLayer(CQvImage& img, int r, double light, double shade) {
  CrystalLayer(img, r, light, shade, -r, 2 * r, img.height + 2 * r,
               [r](int y0) { return -r * (BandParity(y0, r) + 1); });
}

}  // namespace

void CQvImage::MosaicBeadsAlt(int radius, double light, double shade, int squareness) {
  if (!engine::BeginEffect(*this) || radius < 1) return;
  BeadsLayer(*this, radius, light, shade, squareness, 2 * radius);
}

void CQvImage::MosaicBeads(int radius, double light, double shade, int squareness) {
  if (!engine::BeginEffect(*this) || radius < 1) return;
  const int r = radius;
  const Shaded shaded{light, shade};
  const CellShape plain{Area::Disc, r * r, Area::Disc, r * r};
  RunBands(*this, r, 0, 2 * r, height + 2 * r, r, [r](int) { return r / 2; },
           [&](int cx, int cy, int, int) {
             PaintCell(*this, cx, cy, r, plain, [&](BYTE* p, const double* mean, int dx, int dy) {
               shaded(p, mean, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
             });
           });
  BeadsLayer(*this, r, light, shade, squareness, r);
}

void CQvImage::MosaicCircle(int radius, int squareness) {
  if (!engine::BeginEffect(*this) || radius < 1) return;
  const int r = radius, reach = (r + squareness) * (r + squareness);
  const auto flat = [](BYTE* p, const double* mean, int, int) { Flat(p, mean); };
  const CellShape squares{Area::Disc, reach, Area::Square, 0};
  RunBands(*this, r, -r, 2 * r, height + 2 * r, 2 * r, [r](int y0) { return r * BandParity(y0, r) - r; },
           [&](int cx, int cy, int, int) { PaintCell(*this, cx, cy, r, squares, flat); });
  const CellShape discs{Area::Disc, reach, Area::Disc, reach};
  RunBands(*this, r, 0, 2 * r, height + 2 * r, 2 * r, [r](int y0) { return r * BandParity(y0, r); },
           [&](int cx, int cy, int, int) { PaintCell(*this, cx, cy, r, discs, flat); });
}

void CQvImage::MosaicWeave(int radius, double light, double shade, int shape) {
  if (!engine::BeginEffect(*this) || radius < 1) return;
  const int r = radius;
  const Shaded shaded{light, shade};
  const CellShape square{Area::Square, 0, Area::Square, 0};
  RunBands(*this, r, 0, 2 * r, height + 2 * r, 2 * r, [r](int) { return r / 2; },
           [&](int cx, int cy, int band, int column) {
             // The two weave patterns flip their saddle between cells.
             const bool sameSaddle = shape == 6 ? (band % 3 == 0) == (column % 3 == 0)
                                                : (band % 2) == (column % 2);
             PaintCell(*this, cx, cy, r, square, [&](BYTE* p, const double* mean, int dx, int dy) {
               double e = 0.0;
               switch (shape) {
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
                 case 11: e = std::sqrt(static_cast<double>(dx * dx + dy * dy)); break;
                 case 12: e = std::abs(dx) + std::abs(dy); break;
                 default: break;
               }
               shaded(p, mean, e);
             });
           });
}

void CQvImage::MosaicCrystal(int radius, double light, double shade) {
  if (!engine::BeginEffect(*this) || radius < 1) return;
  const int r = radius;
  CrystalFirstLayer(*this, r, light, shade);
  const int top = height - 1 + 2 * r - height % r;
  CrystalLayer(*this, r, light, shade, top, -r, -r, [r](int y0) { return -r * BandParity(y0, r); });
}

void CQvImage::MosaicCrystalAlt(int radius, double light, double shade) {
  if (!engine::BeginEffect(*this) || radius < 1) return;
  const int r = radius;
  CrystalFirstLayer(*this, r, light, shade);
  CrystalLayer(*this, r, light, shade, -r, r, height + 2 * r,
               [r](int y0) { return -r * BandParity(y0, r); });
}
