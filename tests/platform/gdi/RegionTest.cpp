// Polygon regions: the pixel rule against a per-pixel reference, tiling,
// translation, degenerate input and the set operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/CRgn.h"

namespace {

// Reference membership, written straight from the rule: a non-horizontal edge
// from (xa, ya) to (xb, yb), ya < yb, crosses row y when ya <= y < yb, and the
// pixel x lies right of it when the crossing x_e satisfies x_e <= x, i.e.
// (xa - x) * dy + (y - ya) * dx <= 0. Alternate: an odd number of edges left
// of the pixel; winding: their directions do not cancel.
bool ReferenceInside(const std::vector<CPoint>& pts, int fillMode, int x, int y) {
  const int n = static_cast<int>(pts.size());
  if (n < 3) return false;
  int crossings = 0, winding = 0;
  for (int k = 0; k < n; ++k) {
    CPoint a = pts[k], b = pts[(k + 1) % n];
    if (a.y == b.y) continue;
    int dir = 1;
    if (a.y > b.y) {
      std::swap(a, b);
      dir = -1;
    }
    if (y < a.y || y >= b.y) continue;
    const __int128 dy = static_cast<__int128>(b.y) - a.y;
    const __int128 dx = static_cast<__int128>(b.x) - a.x;
    if ((static_cast<__int128>(a.x) - x) * dy + (static_cast<__int128>(y) - a.y) * dx <= 0) {
      ++crossings;
      winding += dir;
    }
  }
  return fillMode == WINDING ? winding != 0 : (crossings & 1) != 0;
}

// Compares the region with the reference over the polygon's box and a margin;
// returns the first differing pixel in the message.
::testing::AssertionResult MatchesReference(const std::vector<CPoint>& pts, int fillMode) {
  CRgn rgn;
  rgn.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), fillMode);
  int x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const CPoint& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  for (int y = y0 - 2; y <= y1 + 2; ++y)
    for (int x = x0 - 2; x <= x1 + 2; ++x) {
      const bool want = ReferenceInside(pts, fillMode, x, y);
      if ((rgn.PtInRegion(x, y) != 0) != want)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") expected " << (want ? "in" : "out");
    }
  // The spans must describe the same set as PtInRegion.
  long long counted = 0;
  bool spansAgree = true;
  rgn.ForEachSpan([&](int y, int a, int b) {
    counted += b - a;
    if (!rgn.PtInRegion(a, y) || !rgn.PtInRegion(b - 1, y) || rgn.PtInRegion(b, y)) spansAgree = false;
  });
  if (!spansAgree) return ::testing::AssertionFailure() << "spans disagree with PtInRegion";
  if (counted != rgn.PixelCount()) return ::testing::AssertionFailure() << "pixel count";
  return ::testing::AssertionSuccess();
}

std::vector<CPoint> RandomPolygon(std::mt19937& gen, int count, int extent) {
  std::uniform_int_distribution<int> coord(-extent, extent);
  std::vector<CPoint> pts;
  for (int k = 0; k < count; ++k) pts.emplace_back(coord(gen), coord(gen));
  return pts;
}

}  // namespace

TEST(Region, CutOutTriangleKeepsItsTopImageRowOut) {
  // Triangle (10,10), (30,10), (10,30) of a 40-row image, rows flipped to
  // buffer rows y' = 39 - y as the cut does.
  const int H = 40;
  const CPoint pts[3] = {CPoint(10, H - 1 - 10), CPoint(30, H - 1 - 10), CPoint(10, H - 1 - 30)};
  CRgn rgn;
  ASSERT_TRUE(rgn.CreatePolygonRgn(pts, 3, ALTERNATE));
  auto in = [&](int x, int imageY) { return rgn.PtInRegion(x, H - 1 - imageY) != 0; };
  for (int x = 0; x < 40; ++x) EXPECT_FALSE(in(x, 10)) << x;  // top image row: largest y'
  EXPECT_FALSE(in(9, 11));
  for (int x = 10; x <= 28; ++x) EXPECT_TRUE(in(x, 11)) << x;
  EXPECT_FALSE(in(29, 11));  // on the hypotenuse: a right edge
  EXPECT_TRUE(in(10, 29));   // the row next to the apex holds one pixel
  EXPECT_FALSE(in(11, 29));
  EXPECT_FALSE(in(10, 30));  // the apex row
  CRect box;
  EXPECT_EQ(rgn.GetRgnBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(10, H - 1 - 29, 29, H - 1 - 10));
  EXPECT_TRUE(MatchesReference({pts, pts + 3}, ALTERNATE));
}

TEST(Region, HitBandsOfSegments) {
  // Horizontal segment (10,10)-(20,10), half-width 3: the band's six vertices.
  const CPoint horizontal[6] = {{20, 6}, {20, 10}, {20, 14}, {10, 14}, {10, 10}, {10, 6}};
  CRgn band;
  band.CreatePolygonRgn(horizontal, 6, ALTERNATE);
  CRgn rect;
  rect.CreateRectRgn(10, 6, 20, 14);
  EXPECT_TRUE(band.EqualRgn(&rect));
  EXPECT_TRUE(band.PtInRegion(10, 10));
  EXPECT_TRUE(band.PtInRegion(15, 6));
  EXPECT_FALSE(band.PtInRegion(20, 10));
  EXPECT_FALSE(band.PtInRegion(15, 14));

  // Vertical segment (5,5)-(5,25), half-width 2: E1 = (8,5), E2 = (2,5).
  const CPoint vertical[6] = {{2, 25}, {5, 25}, {8, 25}, {8, 5}, {5, 5}, {2, 5}};
  band.CreatePolygonRgn(vertical, 6, ALTERNATE);
  rect.CreateRectRgn(2, 5, 8, 25);
  EXPECT_TRUE(band.EqualRgn(&rect));

  // A slanted band (segment (3,4)-(40,17), half-width 5, as the document
  // builds it) and one in view coordinates with negative values.
  const std::vector<CPoint> slanted = {{4, 4}, {40, 17}, {38, 23}, {1, 10}, {3, 4}, {6, -2}};
  const std::vector<CPoint> negative = {{-30, -7}, {-12, 40}, {-9, 45}, {-1, 1}, {-20, -12}, {-35, -9}};
  for (const auto* pts : {&slanted, &negative})
    for (int mode : {ALTERNATE, WINDING}) EXPECT_TRUE(MatchesReference(*pts, mode));
}

TEST(Region, MatchesReferenceOnRandomPolygons) {
  std::mt19937 gen(12345);
  for (int trial = 0; trial < 300; ++trial) {
    const int count = 3 + static_cast<int>(gen() % 9);
    const int extent = (trial % 3 == 0) ? 6 : 40;  // small ones hit many exact vertices
    const std::vector<CPoint> pts = RandomPolygon(gen, count, extent);
    for (int mode : {ALTERNATE, WINDING}) {
      ASSERT_TRUE(MatchesReference(pts, mode)) << "trial " << trial << " mode " << mode;
    }
  }
}

TEST(Region, AlternateAndWindingDifferOnAStar) {
  // A five-pointed star drawn in one stroke: the centre pentagon is out with
  // alternate fill and in with winding fill.
  const CPoint star[5] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  CRgn alt, wind;
  alt.CreatePolygonRgn(star, 5, ALTERNATE);
  wind.CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(alt.PtInRegion(50, 50));
  EXPECT_TRUE(wind.PtInRegion(50, 50));
  EXPECT_TRUE(alt.PtInRegion(50, 10));
  EXPECT_TRUE(MatchesReference({star, star + 5}, ALTERNATE));
  EXPECT_TRUE(MatchesReference({star, star + 5}, WINDING));
}

TEST(Region, LargeCoordinatesStayExact) {
  // Slopes that overflow 32-bit products and vertices far from the origin.
  const std::vector<CPoint> thin = {{-2000000000, 0}, {2000000000, 3}, {0, 5}};
  const std::vector<CPoint> far = {{1000000007, -999999937}, {1000000020, -999999900},
                                   {999999990, -999999910}};
  CRgn rgn;
  rgn.CreatePolygonRgn(thin.data(), 3, ALTERNATE);
  for (int y = 0; y < 5; ++y)
    for (int x : {-2000000000, -1000000001, -1, 0, 1, 3, 123456789, 1999999999})
      EXPECT_EQ(rgn.PtInRegion(x, y) != 0, ReferenceInside(thin, ALTERNATE, x, y)) << x << "," << y;
  EXPECT_TRUE(MatchesReference(far, ALTERNATE));
}

TEST(Region, LatticeTilesCoverEveryPixelOnce) {
  // A jittered vertex grid cut into triangles, and a hexagon lattice: every
  // pixel of the inner area belongs to exactly one tile.
  std::mt19937 gen(7);
  const int cols = 9, rows = 7, pitch = 13;
  std::vector<CPoint> grid;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i)
      grid.emplace_back(i * pitch + static_cast<int>(gen() % 9) - 4,
                        j * pitch + static_cast<int>(gen() % 9) - 4);
  auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * (cols + 1) + i)]; };
  std::vector<std::vector<CPoint>> tiles;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      tiles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      tiles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  const int W = cols * pitch, H = rows * pitch;
  std::vector<int> hits(static_cast<std::size_t>(W * H), 0);
  for (const auto& t : tiles) {
    CRgn rgn;
    rgn.CreatePolygonRgn(t.data(), 3, ALTERNATE);
    rgn.ForEachSpanIn(CRect(0, 0, W, H), [&](int y, int a, int b) {
      for (int x = a; x < b; ++x) ++hits[static_cast<std::size_t>(y * W + x)];
    });
  }
  for (int y = pitch / 2; y < H - pitch / 2; ++y)
    for (int x = pitch / 2; x < W - pitch / 2; ++x)
      ASSERT_EQ(hits[static_cast<std::size_t>(y * W + x)], 1) << x << "," << y;

  // Hexagons with vertices (cx -+ 2s, cy), (cx -+ s, cy -+ t), columns 3s
  // apart, odd columns shifted by t.
  const int s = 4, t = 7, HW = 120, HH = 100;
  std::vector<int> hexHits(static_cast<std::size_t>(HW * HH), 0);
  for (int i = -2; i * 3 * s < HW + 4 * s; ++i)
    for (int j = -2; j * 2 * t < HH + 2 * t; ++j) {
      const int cx = i * 3 * s, cy = j * 2 * t + ((i & 1) ? t : 0);
      const CPoint hex[6] = {{cx - 2 * s, cy}, {cx - s, cy - t}, {cx + s, cy - t},
                             {cx + 2 * s, cy}, {cx + s, cy + t}, {cx - s, cy + t}};
      CRgn rgn;
      rgn.CreatePolygonRgn(hex, 6, ALTERNATE);
      rgn.ForEachSpanIn(CRect(0, 0, HW, HH), [&](int y, int a, int b) {
        for (int x = a; x < b; ++x) ++hexHits[static_cast<std::size_t>(y * HW + x)];
      });
    }
  for (int y = 0; y < HH; ++y)
    for (int x = 0; x < HW; ++x) ASSERT_EQ(hexHits[static_cast<std::size_t>(y * HW + x)], 1) << x << "," << y;
}

TEST(Region, IntegerTranslationMovesThePixelSetExactly) {
  std::mt19937 gen(99);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<CPoint> pts = RandomPolygon(gen, 3 + trial % 6, 30);
    const int dx = static_cast<int>(gen() % 201) - 100, dy = static_cast<int>(gen() % 201) - 100;
    CRgn moved, built;
    moved.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
    moved.OffsetRgn(dx, dy);
    for (CPoint& p : pts) p = CPoint(p.x + dx, p.y + dy);
    built.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
    ASSERT_TRUE(moved.EqualRgn(&built)) << trial;
  }
}

TEST(Region, DegeneratePolygonsAreEmpty) {
  const std::vector<std::vector<CPoint>> cases = {
      {},
      {{5, 5}},
      {{0, 0}, {10, 10}},
      {{0, 0}, {10, 10}, {20, 20}},        // collinear
      {{3, 3}, {3, 3}, {3, 3}, {3, 3}},    // one point repeated
      {{0, 4}, {9, 4}, {2, 4}},            // flat
      {{7, 0}, {7, 9}, {7, 3}},            // vertical
      {{0, 0}, {10, 0}, {10, 10}, {10, 0}},  // an edge walked back and forth
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    CRgn rgn;
    EXPECT_TRUE(rgn.CreatePolygonRgn(cases[k].data(), static_cast<int>(cases[k].size()), ALTERNATE));
    EXPECT_TRUE(rgn.IsEmpty()) << k;
    CRect box(1, 2, 3, 4);
    EXPECT_EQ(rgn.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect());
    EXPECT_NE(rgn.GetSafeHandle(), nullptr);
  }
  // A one-pixel-high sliver keeps its single row.
  const CPoint sliver[3] = {{0, 0}, {10, 0}, {0, 1}};
  CRgn rgn;
  rgn.CreatePolygonRgn(sliver, 3, ALTERNATE);
  EXPECT_EQ(rgn.PixelCount(), 10);
  EXPECT_EQ(rgn.Kind(), SIMPLEREGION);
  EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 3, ALTERNATE));
}

TEST(Region, SetOperationsAgreeWithPixelLogic) {
  std::mt19937 gen(2024);
  for (int trial = 0; trial < 60; ++trial) {
    const auto pa = RandomPolygon(gen, 3 + trial % 7, 25);
    const auto pb = RandomPolygon(gen, 3 + (trial / 7) % 5, 25);
    CRgn a, b;
    a.CreatePolygonRgn(pa.data(), static_cast<int>(pa.size()), ALTERNATE);
    b.CreatePolygonRgn(pb.data(), static_cast<int>(pb.size()), WINDING);
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
      CRgn r;
      r.CombineRgn(&a, &b, mode);
      // The same operation written into one of its operands.
      CRgn aliased;
      aliased.CopyRgn(&a);
      aliased.CombineRgn(&aliased, &b, mode);
      ASSERT_TRUE(aliased.EqualRgn(&r));
      for (int y = -27; y <= 27; ++y)
        for (int x = -27; x <= 27; ++x) {
          const bool ia = a.PtInRegion(x, y), ib = b.PtInRegion(x, y);
          bool want = false;
          switch (mode) {
            case RGN_AND: want = ia && ib; break;
            case RGN_OR: want = ia || ib; break;
            case RGN_XOR: want = ia != ib; break;
            case RGN_DIFF: want = ia && !ib; break;
            default: want = ia; break;
          }
          ASSERT_EQ(r.PtInRegion(x, y) != 0, want) << "mode " << mode << " at " << x << "," << y;
        }
    }
  }
}

TEST(Region, CanonicalFormMakesEqualSetsEqual) {
  // Two rectangles that together form one: the union equals the big one,
  // whatever way it was built.
  CRgn top, bottom, whole, joined;
  top.CreateRectRgn(0, 0, 10, 5);
  bottom.CreateRectRgn(0, 5, 10, 12);
  whole.CreateRectRgn(0, 0, 10, 12);
  joined.CombineRgn(&top, &bottom, RGN_OR);
  EXPECT_TRUE(joined.EqualRgn(&whole));
  EXPECT_EQ(joined.Kind(), SIMPLEREGION);
  EXPECT_EQ(joined.Bands().size(), 1u);
  // Side by side, touching.
  CRgn left, right;
  left.CreateRectRgn(0, 0, 4, 12);
  right.CreateRectRgn(4, 0, 10, 12);
  joined.CombineRgn(&left, &right, RGN_OR);
  EXPECT_TRUE(joined.EqualRgn(&whole));
  // x xor x is empty; diff with itself is empty.
  joined.CombineRgn(&whole, &whole, RGN_XOR);
  EXPECT_EQ(joined.Kind(), NULLREGION);
  EXPECT_FALSE(whole.EqualRgn(&joined));
  EXPECT_EQ(joined.CombineRgn(&whole, nullptr, RGN_OR), RGN_ERROR);

  // Row spans and rectangle hits.
  CRgn ring;
  ring.CreateRectRgn(0, 0, 10, 10);
  CRgn hole;
  hole.CreateRectRgn(3, 3, 7, 7);
  ring.CombineRgn(&ring, &hole, RGN_DIFF);
  const auto spans = ring.RowSpans(4);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0], 0);
  EXPECT_EQ(spans[1], 3);
  EXPECT_EQ(spans[2], 7);
  EXPECT_EQ(spans[3], 10);
  EXPECT_TRUE(ring.RowSpans(10).empty());
  EXPECT_FALSE(ring.RectInRegion(CRect(3, 3, 7, 7)));
  EXPECT_TRUE(ring.RectInRegion(CRect(6, 6, 8, 8)));
  EXPECT_EQ(ring.SpanCount(), 3 + 4 * 2 + 3);
  EXPECT_EQ(ring.PixelCount(), 100 - 16);

  // Tall and sparse regions (rows found by search rather than by a row
  // table) answer the same way, also after moving.
  CRgn tall, far, both;
  tall.CreateRectRgn(0, -1000000000, 10, 1000000000);
  far.CreateRectRgn(100, 5000000, 110, 5000002);
  both.CombineRgn(&tall, &far, RGN_OR);
  both.OffsetRgn(1, -2);
  const struct { int x, y; bool in; } probes[] = {
      {1, -1000000002, true}, {1, -1000000003, false}, {10, 0, true},  {11, 0, false},
      {101, 4999998, true},   {110, 4999999, true},    {111, 4999999, false},
      {101, 5000000, false},  {1, 999999997, true},    {1, 999999998, false}};
  for (const auto& p : probes) EXPECT_EQ(both.PtInRegion(p.x, p.y) != 0, p.in) << p.x << "," << p.y;
  EXPECT_EQ(both.RowSpans(4999998).size(), 4u);

  // A comb with many spans on one row: teeth at 0..2, 5..7, ..., 35..37.
  CRgn comb;
  comb.CreateEmpty();
  for (int k = 0; k < 8; ++k) {
    CRgn tooth;
    tooth.CreateRectRgn(5 * k, 0, 5 * k + 3, 4);
    comb.CombineRgn(&comb, &tooth, RGN_OR);
  }
  ASSERT_EQ(comb.RowSpans(2).size(), 16u);
  for (int x = -2; x < 42; ++x) EXPECT_EQ(comb.PtInRegion(x, 2) != 0, x >= 0 && x < 40 && x % 5 < 3) << x;
}
