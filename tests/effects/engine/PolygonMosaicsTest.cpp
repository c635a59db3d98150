// Triangle, rhombus and hexagon mosaics against a reading of the lattice
// that tests each tile's box pixel by pixel with PtInRegion.
#include <gtest/gtest.h>

#include <vector>

#include "effects/engine/HexLattice.h"
#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/MosaicReferences.h"
#include "tests/support/PoolThreads.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// The three tile shapes, all cut from the same triangular lattice.
enum Kind { Triangles, Rhombuses, Hexagons };

// The lattice written out from its definition.
struct RefLattice {
  // Side, half side, vertical pitch and first base row. n and m count the columns and rows that
  // reach the picture. columns and rows add the spares that the tile loops index past n and m.
  int side, half, pitch, base0, n = 0, m = 0, columns, rows;
  std::vector<CPoint> apex, left, right;
  RefLattice(int s, int w, int h, int extraColumns, int extraRows) : side(s), half(s / 2) {
    // Side 20 gives pitch trunc(17.4) = 17 and base0 trunc(17.4 - 20) = -2.
    pitch = static_cast<int>(0.87 * s);
    base0 = static_cast<int>(0.87 * s - s);
    // Columns start at -s in steps of s while below w. With w = 300 and s = 20 that is -20 .. 280,
    // so n = 16. Rows step by pitch from -s while below h. With h = 200 that is -20 .. 184, so m =
    // 13.
    for (int v = -s; v < w; v += s) ++n;
    for (int v = -s; v < h; v += pitch) ++m;
    // Triangles read column i + 1 for i up to n, so they need two extra columns. Rhombuses read
    // row r + 1 and need one extra row. Hexagons read row r + 2 and need two.
    columns = n + extraColumns;
    rows = m + extraRows;
    apex.resize(columns * rows), left.resize(columns * rows), right.resize(columns * rows);
    // In row 0 the apexes sit at y = -s, every s pixels from -s. Each right base point lies half a
    // side right of its apex, at base0. Column 0's left point is -s - half, and every other left
    // point is the previous column's right one. For side 20 this gives A(0, 0) = (-20, -20), L(0,
    // 0) = (-30, -2) and R(0, 0) = (-10, -2).
    for (int i = 0; i < columns; ++i) {
      A(0, i) = {-s + i * s, -s};
      R(0, i) = {half - s + i * s, base0};
      L(0, i) = i == 0 ? CPoint(-s - half, base0) : R(0, i - 1);
    }
    for (int r = 1; r < rows; ++r)
      for (int i = 0; i < columns; ++i) {
        // Each later row's apex is the row above's left point on even rows and its right point on
        // odd rows, so rows shift by half a side. For side 20, A(1, 0) = (-10, -2) and A(2, 0) =
        // (-20, 15).
        A(r, i) = r % 2 == 0 ? L(r - 1, i) : R(r - 1, i);
        // Column 0 builds its base from its own apex. Later columns share the previous right point
        // and add one side.
        if (i == 0) {
          L(r, 0) = {A(r, 0).x - half, A(r, 0).y + pitch};
          R(r, 0) = {A(r, 0).x + half, A(r, 0).y + pitch};
        } else {
          L(r, i) = R(r, i - 1);
          R(r, i) = {L(r, i).x + s, L(r, i).y};
        }
      }
  }
  // Row-major storage: index r * columns + i.
  CPoint& A(int r, int i) { return apex[r * columns + i]; }
  CPoint& L(int r, int i) { return left[r * columns + i]; }
  CPoint& R(int r, int i) { return right[r * columns + i]; }
};

// The mosaic from its definition; coverage counts the tiles of each pixel.
Layer Reference(const CQvImage& img, Kind kind, int side, std::vector<int>& coverage) {
  // Tiles take their means from the base layer. out starts as the pixels layer, so any pixel that
  // no tile covers keeps its current value.
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  coverage.assign(static_cast<std::size_t>(img.width) * img.height, 0);
  RefLattice t(side, img.width, img.height, 2, kind == Hexagons ? 2 : 1);
  // Hands each polygon, with its left x, top y, right x and bottom y, to mosaicref::Members. The
  // pixels chosen are passed to MeanTile, which also counts them in coverage.
  const auto tile = [&](std::vector<CPoint> v, int l, int b, int r, int top) {
    mosaicref::MeanTile(base, out, mosaicref::Members(v, l, b, r, top, img.width, img.height), &coverage);
  };
  // Each lattice cell gives two triangles: the one under apex i, and the one between apexes i and
  // i + 1 that closes on R(r, i).
  if (kind == Triangles) {
    for (int r = 0; r < t.m; ++r)
      for (int i = 0; i <= t.n; ++i) {
        tile({t.A(r, i), t.L(r, i), t.R(r, i)}, t.L(r, i).x, t.A(r, i).y, t.R(r, i).x, t.L(r, i).y);
        tile({t.A(r, i), t.A(r, i + 1), t.R(r, i)}, t.A(r, i).x, t.A(r, i).y, t.A(r, i + 1).x, t.R(r, i).y);
      }
  } else if (kind == Rhombuses) {
    // Two passes over alternate rows. Each rhombus joins a cell's apex, left and right points with
    // a point from the row below. Pass 0 takes that point one column to the left, so it starts at
    // i = 1.
    for (int p = 0; p < 2; ++p)
      for (int r = p; r < t.m; r += 2)
        for (int i = p == 0 ? 1 : 0; i <= t.n; ++i) {
          const CPoint top = p == 0 ? t.R(r + 1, i - 1) : t.R(r + 1, i);
          tile({t.A(r, i), t.L(r, i), top, t.R(r, i)}, t.L(r, i).x, t.A(r, i).y, t.R(r, i).x, top.y);
        }
  } else {
    // Hexagons take every third column, with the start shifting by one on the odd-row pass. Each
    // one spans lattice rows r to r + 2 and columns i to i + 1.
    for (int p = 0; p < 2; ++p)
      for (int r = p; r < t.m; r += 2)
        for (int i = p; i < t.n; i += 3)
          tile({t.A(r, i), t.L(r, i), t.A(r + 2, i), t.A(r + 2, i + 1), t.R(r, i + 1), t.A(r, i + 1)},
               t.L(r, i).x, t.A(r, i).y, t.R(r, i + 1).x, t.A(r + 2, i).y);
  }
  return out;
}

void RunMosaic(CQvImage& img, Kind kind, int side) {
  if (kind == Triangles) img.MosaicTriangles(side);
  if (kind == Rhombuses) img.MosaicRhombuses(side);
  if (kind == Hexagons) img.MosaicHexagons(side);
}

TEST(PolygonMosaics, LatticeWorkedNumbers) {
  const RefLattice t20(20, 300, 200, 2, 1);
  EXPECT_EQ(t20.n, 16);
  EXPECT_EQ(t20.m, 13);
  EXPECT_EQ(t20.pitch, 17);
  EXPECT_EQ(t20.base0, -2);
  // The lattice the operations use has the same points.
  const engine::HexLattice lat(20, 300, 200);
  // The engine's lattice keeps three spare columns and two spare rows beyond n = 16 and m = 13.
  EXPECT_EQ(lat.Columns() - 3, 16);
  EXPECT_EQ(lat.Rows() - 2, 13);
  const CPoint rows[3][9] = {
      {{-20, -20}, {0, -20}, {20, -20}, {-30, -2}, {-10, -2}, {10, -2}, {-10, -2}, {10, -2}, {30, -2}},
      {{-10, -2}, {10, -2}, {30, -2}, {-20, 15}, {0, 15}, {20, 15}, {0, 15}, {20, 15}, {40, 15}},
      {{-20, 15}, {0, 15}, {20, 15}, {-30, 32}, {-10, 32}, {10, 32}, {-10, 32}, {10, 32}, {30, 32}}};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lat.T(r, i), rows[r][i]) << r << "," << i;
      EXPECT_EQ(lat.Lf(r, i), rows[r][3 + i]) << r << "," << i;
      EXPECT_EQ(lat.Rt(r, i), rows[r][6 + i]) << r << "," << i;
    }
  // The step is trunc(0.87 * side): 87 for side 100, and trunc(18.27) = 18 for side 21.
  EXPECT_EQ(engine::HexLattice(100, 10, 10).Step(), 87);
  const engine::HexLattice odd(21, 100, 100);
  EXPECT_EQ(odd.Step(), 18);
  // An odd side has half = 10: Lf(0, 0).x = -21 - 10 = -31, and Rt(0, 0).x = 10 - 21 = -11. Each
  // later right point adds 21.
  EXPECT_EQ(odd.Lf(0, 0), CPoint(-31, -2));
  EXPECT_EQ(odd.Rt(0, 0).x, -11);
  EXPECT_EQ(odd.Rt(0, 1).x, 10);
  EXPECT_EQ(odd.Rt(0, 2).x, 31);
}

TEST(PolygonMosaics, MatchReferenceAndTileThePicture) {
  struct Case {
    int width, height, side;
  };
  // Includes pictures smaller than one tile and a side of 2.
  const Case cases[] = {{1, 1, 5}, {2, 2, 2}, {7, 3, 5}, {13, 11, 5}, {37, 29, 7}, {61, 47, 20},
                        {45, 100, 21}, {30, 20, 100}};
  for (Kind kind : {Triangles, Rhombuses, Hexagons})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.width << " x " << c.height
                                      << ", side " << c.side);
      CQvImage img;
      MakeImage(img, c.width, c.height, 7u + c.side);
      std::vector<int> coverage;
      const Layer expected = Reference(img, kind, c.side, coverage);
      RunMosaic(img, kind, c.side);
      EXPECT_TRUE(SameLayer(expected, img.pixels));
      // The tiles cover every pixel once: no gaps, no pixel painted twice.
      for (std::size_t i = 0; i < coverage.size(); ++i)
        ASSERT_EQ(coverage[i], 1) << "pixel " << i % c.width << ", " << i / c.width;
    }
}

// Pictures wider than a strip of columns are painted strip by strip on
// every core, taller ones in several groups of lattice rows; tiles that
// straddle two strips take the mean of all their pixels, at 1, 2 and all
// threads.
TEST(PolygonMosaics, WideRowsMatchReferenceOnEveryThreadCount) {
  struct Case {
    int width, height, side;
  };
  const Case cases[] = {{600, 20, 2}, {531, 17, 5}, {300, 41, 21}, {1100, 9, 100}, {290, 301, 3}};
  // The whole set runs once for each pool size, and each pool lasts only for its own pass.
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    for (Kind kind : {Triangles, Rhombuses, Hexagons})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.width << " x " << c.height << ", side "
                                        << c.side << " on " << threads << " threads");
        CQvImage img;
        MakeImage(img, c.width, c.height, 11u + c.side);
        std::vector<int> coverage;
        const Layer expected = Reference(img, kind, c.side, coverage);
        RunMosaic(img, kind, c.side);
        ASSERT_TRUE(SameLayer(expected, img.pixels));
      }
  }
}

TEST(PolygonMosaics, ProgressIsLatticeRowsTimesPitch) {
  CQvImage img;
  MakeImage(img, 300, 200, 3);
  for (Kind kind : {Triangles, Rhombuses, Hexagons})
    EXPECT_EQ(mosaicref::ProgressOf([&] { RunMosaic(img, kind, 20); }), 13 * 17) << kind;
}

TEST(PolygonMosaics, SideBelowTwoOnlyAllocates) {
  CQvImage img;
  MakeImage(img, 5, 4, 1, false);
  // Side 1 still leaves a pixels layer, but every one of its bytes stays zero.
  img.MosaicHexagons(1);
  ASSERT_NE(img.pixels, nullptr);
  for (long long i = 0; i < img.LayerBytes(); ++i) ASSERT_EQ(img.pixels[i], 0);
}

}  // namespace
