// Random triangle and square mosaics against a reading that tests every
// pixel of each cell's scan window with PtInRegion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/gdi/CRgn.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/MosaicReferences.h"
#include "tests/support/PoolThreads.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// A jittered grid of (columns + 2) x (rows + 2) corner points, including a ring one cell beyond
// the picture on every side. Cells are width / columns + 1 wide so that columns cells always cover
// the width.
struct Jitter {
  int columns, rows, cw, ch;
  std::vector<CPoint> points;
  Jitter(int w, int h, int c, int r) : columns(c), rows(r), cw(w / c + 1), ch(h / r + 1) {
    points.resize((c + 2) * (r + 2));
    crt::srand(0);
    // Draw order must match the effect: column by column, and within a point x before y, two draws
    // per point.
    for (int i = 0; i <= c + 1; ++i)
      for (int k = 0; k <= r + 1; ++k) {
        const int rx = crt::rand();
        const int ry = crt::rand();
        // Index i - 1 puts column 0 one cell left of the picture; each x lies in [(i - 1) * cw, i
        // * cw - 1].
        P(i, k) = {(i - 1) * cw + rx % cw, (k - 1) * ch + ry % ch};
      }
  }
  // Stored column-major with rows + 2 points per column.
  CPoint& P(int c, int k) { return points[c * (rows + 2) + k]; }
};

// Builds, for every cell up to columns x rows inclusive, one quad or two triangles from its four
// corners. It assigns each pixel of a scan window to the first tile containing it and hands each
// tile's pixel list to mosaicref::MeanTile. Cells are visited c outer, k inner, so where tiles
// overlap the later cell overwrites the earlier.
Layer Reference(const CQvImage& img, bool triangles, int columns, int rows) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int W = img.width, H = img.height;
  Jitter j(W, H, columns, rows);
  for (int c = 0; c <= columns; ++c)
    for (int k = 0; k <= rows; ++k) {
      std::vector<std::vector<CPoint>> tiles;
      if (triangles) {
        // The two triangles split the quad along the diagonal from P(c + 1, k) to P(c, k + 1).
        tiles = {{j.P(c + 1, k), j.P(c, k + 1), j.P(c + 1, k + 1)}, {j.P(c, k), j.P(c + 1, k), j.P(c, k + 1)}};
      } else {
        tiles = {{j.P(c, k), j.P(c + 1, k), j.P(c + 1, k + 1), j.P(c, k + 1)}};
      }
      std::vector<CRgn> regions(tiles.size());
      for (std::size_t t = 0; t < tiles.size(); ++t)
        regions[t].CreatePolygonRgn(tiles[t].data(), static_cast<int>(tiles[t].size()), ALTERNATE);
      std::vector<std::vector<CPoint>> members(tiles.size());
      const CPoint o = j.P(c, k);
      // Every corner of the cell lies within two cells of P(c, k), so this 4 cw x 4 ch window
      // holds the whole tile; pixels off the picture are skipped.
      for (int y = o.y - 2 * j.ch; y < o.y + 2 * j.ch; ++y)
        for (int x = o.x - 2 * j.cw; x < o.x + 2 * j.cw; ++x) {
          if (x < 0 || x >= W || y < 0 || y >= H) continue;
          for (std::size_t t = 0; t < tiles.size(); ++t)
            if (regions[t].PtInRegion(x, y)) {
              members[t].push_back({x, y});
              // A pixel on the shared edge of the two triangles belongs only to the first.
              break;
            }
        }
      for (std::size_t t = 0; t < tiles.size(); ++t) mosaicref::MeanTile(base, out, members[t]);
    }
  return out;
}

// Seed 0 first draws 38; cw = 200 / 10 + 1 = 21 and ch = 100 / 5 + 1 = 21. So P(0, 0).x = (0 - 1)
// * 21 + 38 % 21 = -21 + 17 = -4.
TEST(RandomPolygonMosaics, JitterWorkedNumbers) {
  crt::srand(0);
  EXPECT_EQ(crt::rand(), 38);
  Jitter j(200, 100, 10, 5);
  EXPECT_EQ(j.cw, 21);
  EXPECT_EQ(j.ch, 21);
  EXPECT_EQ(j.P(0, 0), CPoint(-4, -9));
  EXPECT_EQ(j.P(0, 1), CPoint(-14, 1));
  EXPECT_EQ(j.P(0, 2), CPoint(-7, 37));
}

TEST(RandomPolygonMosaics, MatchReferenceAndRepeat) {
  struct Case {
    int width, height, columns, rows;
  };
  // Covers more cells than pixels, a single cell and a single row.
  const Case cases[] = {{1, 1, 1, 1}, {3, 1, 2, 1}, {7, 3, 3, 1}, {13, 11, 4, 3},
                        {200, 100, 10, 5}, {61, 45, 20, 14}, {40, 40, 1, 1}};
  for (bool triangles : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (triangles ? "triangles " : "squares ") << c.width << " x "
                                      << c.height << ", " << c.columns << " x " << c.rows);
      CQvImage img;
      MakeImage(img, c.width, c.height, 41u + c.columns);
      // Snapshot of the starting pixels so the repeat run starts from identical bytes.
      const Layer before(img, img.pixels);
      const Layer expected = Reference(img, triangles, c.columns, c.rows);
      if (triangles) img.MosaicRandomTriangles(c.columns, c.rows);
      else img.MosaicRandomSquares(c.columns, c.rows);
      ASSERT_TRUE(SameLayer(expected, img.pixels));
      // A second run from the same start gives the same bytes.
      const Layer first(img, img.pixels);
      // Only pixels are restored; the base stays as it was.
      std::memcpy(img.pixels, before.bytes.data(), before.bytes.size());
      if (triangles) img.MosaicRandomTriangles(c.columns, c.rows);
      else img.MosaicRandomSquares(c.columns, c.rows);
      ASSERT_TRUE(SameLayer(first, img.pixels));
    }
}

// The cells are worked out on every core and painted in strips of cell
// columns; where neighbouring tiles overlap (fine grids fold often) the
// later cell still wins, and the generator is left after the grid's draws.
TEST(RandomPolygonMosaics, SameBytesAndGeneratorOnEveryThreadCount) {
  struct Case {
    int width, height, columns, rows;
  };
  // Fine grids such as 150 columns over 301 pixels give 3-pixel cells, where neighbouring tiles
  // often overlap.
  const Case cases[] = {{150, 97, 40, 30}, {301, 7, 150, 3}, {9, 211, 2, 100}, {64, 64, 31, 31}, {5, 5, 1, 1}};
  for (bool triangles : {true, false})
    for (const Case& c : cases) {
      CQvImage img;
      MakeImage(img, c.width, c.height, 7u + c.rows);
      const Layer before(img, img.pixels);
      const Layer expected = Reference(img, triangles, c.columns, c.rows);
      // The state the reference leaves after the grid's draws; every thread count must end there
      // too.
      const std::uint32_t state = crt::State();
      for (int threads : testsupport::PoolSizes()) {
        SCOPED_TRACE(testing::Message() << (triangles ? "triangles " : "squares ") << c.width << " x "
                                        << c.height << ", " << c.columns << " x " << c.rows << " on " << threads
                                        << " threads");
        testsupport::PoolThreads pool(threads);
        std::memcpy(img.pixels, before.bytes.data(), before.bytes.size());
        // A foreign seed before the call, so a match shows the effect reseeds itself rather than
        // using leftover state.
        crt::srand(99);
        if (triangles) img.MosaicRandomTriangles(c.columns, c.rows);
        else img.MosaicRandomSquares(c.columns, c.rows);
        EXPECT_TRUE(SameLayer(expected, img.pixels));
        EXPECT_EQ(crt::State(), state);
      }
    }
}

// Columns or rows below 1 count as 1 instead of dividing by zero.
TEST(RandomPolygonMosaics, ZeroColumnsOrRowsCountAsOne) {
  CQvImage img;
  MakeImage(img, 20, 9, 3);
  // The reference is built with 1 x 1, the value 0 and -2 are expected to become.
  const Layer expected = Reference(img, true, 1, 1);
  img.MosaicRandomTriangles(0, -2);
  EXPECT_TRUE(SameLayer(expected, img.pixels));
  // 10 x 5 covers (10 + 1) x (5 + 1) cells, as the reference's inclusive loops do, with one
  // progress step per cell.
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicRandomSquares(10, 5); }), 11 * 6);
}

}  // namespace
