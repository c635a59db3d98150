// Beads, circle, weave and crystal mosaics against a reading of their band
// tables that visits every offset of every cell square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/MosaicReferences.h"
#include "tests/support/PoolThreads.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::RefByteRule;
using enginetest::SameLayer;

namespace {

enum Op { BeadsAlt, Beads, Circle, Weave, Crystal, CrystalAlt };

struct Args {
  int r;
  double light, shade;
  int extra;  // squareness or weave shape
};

using InFn = std::function<bool(int dx, int dy)>;
// Painted value of channel c from the mean; band and column count from 1.
using ValueFn = std::function<BYTE(double mean, int dx, int dy, int band, int column)>;

struct RefPass {
  std::vector<int> bands;
  std::function<int(int y0)> firstX;
  InFn meanArea, paintArea;
  ValueFn value;
};

void RunPass(const Layer& base, Layer& out, int r, const RefPass& p) {
  int band = 0;
  for (int y0 : p.bands) {
    ++band;
    int column = 0;
    for (int cx = p.firstX(y0); cx < base.width + 2 * r; cx += 2 * r) {
      ++column;
      double sum[3] = {0, 0, 0};
      int count = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int x = cx + dx, y = y0 + dy;
          if (x < 0 || x >= base.width || y < 0 || y >= base.height || !p.meanArea(dx, dy)) continue;
          for (int c = 0; c < 3; ++c) sum[c] += base.at(x, y, c);
          ++count;
        }
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int x = cx + dx, y = y0 + dy;
          if (x < 0 || x >= base.width || y < 0 || y >= base.height || !p.paintArea(dx, dy)) continue;
          for (int c = 0; c < 3; ++c)
            out.at(x, y, c) = p.value(count ? sum[c] / count : 0.0, dx, dy, band, column);
        }
    }
  }
}

std::vector<int> Bands(int first, int step, int h, int r) {
  std::vector<int> out;
  for (int y = first; y < h + 2 * r; y += step) out.push_back(y);
  return out;
}

Layer Reference(const CQvImage& img, Op op, const Args& a) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int r = a.r, s = a.extra, H = img.height;
  const auto q2 = [r](int y0) { return (y0 / (2 * r)) % 2; };
  const auto disc = [](int lim) { return InFn([lim](int dx, int dy) { return dx * dx + dy * dy < lim * lim; }); };
  const InFn square = [](int, int) { return true; };
  const auto shaded = [&a](std::function<double(int, int, int, int)> e) {
    return ValueFn([&a, e](double m, int dx, int dy, int band, int column) {
      return RefByteRule(m + a.light - e(dx, dy, band, column) * a.shade);
    });
  };
  const ValueFn flat = [](double m, int, int, int, int) { return static_cast<BYTE>(static_cast<int>(m)); };
  const auto radial = [](int dx, int dy, int, int) { return std::sqrt(double(dx * dx + dy * dy)); };
  const auto manhattan = [](int dx, int dy, int, int) { return double(std::abs(dx) + std::abs(dy)); };
  const InFn diamond = [r](int dx, int dy) { return std::abs(dx) + std::abs(dy) <= r; };
  const RefPass beads2{Bands(-r, 2 * r, H, r), [&](int y0) { return r * q2(y0); }, disc(r), disc(r + s),
                       shaded(radial)};
  const RefPass crystal1{Bands(-r, 2 * r, H, r), [&](int y0) { return -r * (q2(y0) + 1); }, square, diamond,
                         shaded(manhattan)};
  switch (op) {
    case BeadsAlt:
      RunPass(base, out, r, beads2);
      break;
    case Beads:
      RunPass(base, out, r, {Bands(0, 2 * r, H, r), [&](int) { return r / 2; }, disc(r), disc(r), shaded(radial)});
      RunPass(base, out, r, beads2);
      break;
    case Circle:
      RunPass(base, out, r, {Bands(-r, 2 * r, H, r), [&](int y0) { return r * q2(y0) - r; }, disc(r + s), square, flat});
      RunPass(base, out, r, {Bands(0, 2 * r, H, r), [&](int y0) { return r * q2(y0); }, disc(r + s), disc(r + s), flat});
      break;
    case Weave: {
      const int shape = a.extra;
      const auto e = [shape](int dx, int dy, int R, int C) -> double {
        const bool same = shape == 6 ? ((R % 3 == 0) == (C % 3 == 0)) : ((R % 2) == (C % 2));
        switch (shape) {
          case 1: case 6: return same ? dx * dx - dy * dy : dy * dy - dx * dx;
          case 2: return std::abs(dx);
          case 3: return -std::abs(dx);
          case 4: return dx;
          case 5: return -dx;
          case 7: return std::abs(dy);
          case 8: return -std::abs(dy);
          case 9: return dy;
          case 10: return -dy;
          case 11: return std::sqrt(double(dx * dx + dy * dy));
          default: return std::abs(dx) + std::abs(dy);
        }
      };
      RunPass(base, out, r, {Bands(0, 2 * r, H, r), [&](int) { return r / 2; }, square, square, shaded(e)});
      break;
    }
    case Crystal: {
      RunPass(base, out, r, crystal1);
      std::vector<int> down;
      for (int y = H - 1 + 2 * r - H % r; y >= -r; y -= r) down.push_back(y);
      RunPass(base, out, r, {down, [&](int y0) { return -r * q2(y0); }, square, diamond, shaded(manhattan)});
      break;
    }
    case CrystalAlt:
      RunPass(base, out, r, crystal1);
      RunPass(base, out, r, {Bands(-r, r, H, r), [&](int y0) { return -r * q2(y0); }, square, diamond, shaded(manhattan)});
      break;
  }
  return out;
}

void RunOp(CQvImage& img, Op op, const Args& a) {
  switch (op) {
    case BeadsAlt: img.MosaicBeadsAlt(a.r, a.light, a.shade, a.extra); break;
    case Beads: img.MosaicBeads(a.r, a.light, a.shade, a.extra); break;
    case Circle: img.MosaicCircle(a.r, a.extra); break;
    case Weave: img.MosaicWeave(a.r, a.light, a.shade, a.extra); break;
    case Crystal: img.MosaicCrystal(a.r, a.light, a.shade); break;
    case CrystalAlt: img.MosaicCrystalAlt(a.r, a.light, a.shade); break;
  }
}

TEST(CellMosaics, MatchReference) {
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {5, 2}, {1, 3}, {13, 11}, {45, 30}, {41, 23}};
  const Args args[] = {{1, 0, 0, 0}, {3, 100, 10, 0}, {4, 20, 2.5, 3}, {10, 255, 25.5, 50}, {5, 50, 0.1, 12}};
  for (Op op : {BeadsAlt, Beads, Circle, Weave, Crystal, CrystalAlt})
    for (const auto& s : sizes)
      for (const Args& a : args) {
        // The weave runs every shape once over the table.
        for (int shape = 1; shape <= (op == Weave ? 12 : 1); ++shape) {
          Args b = a;
          if (op == Weave) b.extra = shape, b.shade = shape == 1 || shape == 6 ? a.shade / 25.5 : a.shade;
          SCOPED_TRACE(testing::Message() << "op " << op << ", " << s.width << " x " << s.height << ", r "
                                          << b.r << ", extra " << b.extra);
          CQvImage img;
          MakeImage(img, s.width, s.height, 5u + b.r);
          const Layer expected = Reference(img, op, b);
          RunOp(img, op, b);
          ASSERT_TRUE(SameLayer(expected, img.pixels));
        }
      }
}

// Pictures wider than a strip of columns are painted strip by strip on
// every core, taller ones in several groups of bands; cells that straddle
// two strips, and the columns and rows where cells meet, still take the
// cell-by-cell bytes at 1, 2 and all threads.
TEST(CellMosaics, WideBandsMatchReferenceOnEveryThreadCount) {
  const enginetest::Size sizes[] = {{600, 25}, {531, 9}, {257, 40}, {300, 290}};
  const Args args[] = {{1, 0, 0, 0}, {3, 100, 10, 2}, {40, 20, 2.5, 3}};
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    for (Op op : {BeadsAlt, Beads, Circle, Weave, Crystal, CrystalAlt})
      for (const auto& s : sizes)
        for (const Args& a : args) {
          Args b = a;
          if (op == Weave) b.extra = 1 + (a.r % 12);
          SCOPED_TRACE(testing::Message() << "op " << op << ", " << s.width << " x " << s.height << ", r " << b.r
                                          << " on " << threads << " threads");
          CQvImage img;
          MakeImage(img, s.width, s.height, 9u + b.r);
          const Layer expected = Reference(img, op, b);
          RunOp(img, op, b);
          ASSERT_TRUE(SameLayer(expected, img.pixels));
        }
  }
}

// Progress per band: beads 6 bands of pass 1 and 7 of pass 2 at 10 each;
// the worked 45 x 30 grid has 3 bands of 20 for the single beads, and the
// crystal's second pass runs 49, 39, ... -1 (6 bands of 10) after 3 of 10.
TEST(CellMosaics, ProgressPerBand) {
  CQvImage tall;
  MakeImage(tall, 20, 100, 1);
  EXPECT_EQ(mosaicref::ProgressOf([&] { tall.MosaicBeads(10, 100, 10, 0); }), 130);
  CQvImage img;
  MakeImage(img, 45, 30, 2);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicBeadsAlt(10, 100, 10, 0); }), 60);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicCrystal(10, 100, 10); }), 90);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicCircle(10, 0); }), 6 * 20);
}

// Weave shape 1, first cell: darkest at the middle of its left and right
// edges (E = r^2), brightest at the middle of its top and bottom (E = -r^2);
// its right-hand neighbour is the other way round.
TEST(CellMosaics, WeaveSaddleAlternates) {
  CQvImage img(60, 30, 100, 100, 100);
  mosaicref::PixelsFromBase(img);
  img.MosaicWeave(5, 0, 1, 1);
  const auto grey = [&](int x, int y) { return int(img.pixels[y * img.Stride() + x * 3]); };
  // The cells are centred at (2, 0) and (12, 0); their edge columns and rows
  // are shared with later cells, so look one pixel inside.
  EXPECT_EQ(grey(6, 0), 84);
  EXPECT_EQ(grey(2, 4), 116);
  EXPECT_EQ(grey(16, 0), 116);
  EXPECT_EQ(grey(12, 4), 84);
}

}  // namespace
