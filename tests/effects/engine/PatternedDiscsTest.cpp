#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/engine/HexLattice.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

// The operations read literally, in place on a copy of pixels: cells in pass
// order, each region tested pixel by pixel over the box from corner 1 to
// corner 4 across and corner 0 to corner 2 up. light < 0 means the disc.
void Reference(Layer& px, int size, int shade, int brightness, double ratio, BYTE red, BYTE green, BYTE blue,
               int light) {
  const engine::HexLattice lattice(size, px.width, px.height);
  auto cell = [&](int r, int c) {
    const auto k = lattice.Cell(r, c);
    int sx = 0, sy = 0;
    for (const CPoint& p : k) sx += p.x, sy += p.y;
    const int cx = sx / 6, cy = sy / 6;
    int lx = cx, ly = cy;
    if (light >= 1) {
      const CPoint a = k[light % 6], b = k[(light + 1) % 6];
      lx = (a.x + b.x + cx) / 3, ly = (a.y + b.y + cy) / 3;
    }
    CRgn region;
    region.CreatePolygonRgn(k.data(), 6, ALTERNATE);
    for (int y = k[0].y; y <= k[2].y; ++y)
      for (int x = k[1].x; x <= k[4].x; ++x) {
        if (x < 0 || y < 0 || x >= px.width || y >= px.height || !region.PtInRegion(x, y)) continue;
        const double dc = std::sqrt(double((cx - x) * (cx - x) + (cy - y) * (cy - y)));
        if (dc >= size * ratio) {
          px.at(x, y, 0) = blue, px.at(x, y, 1) = green, px.at(x, y, 2) = red;
        } else if (light >= 0) {
          const double dl = std::sqrt(double((lx - x) * (lx - x) + (ly - y) * (ly - y)));
          const int s = int(shade * dl);
          for (int ch = 0; ch < 3; ++ch) px.at(x, y, ch) = ByteRule(px.at(x, y, ch) + brightness - s);
        }
      }
  };
  const int rows = lattice.Rows(), columns = lattice.Columns();
  for (int r = 0; r + 2 <= rows - 1; r += 2)
    for (int c = 0; c < columns - 2; c += 3) cell(r, c);
  for (int r = 1; r + 2 <= rows - 1; r += 2)
    for (int c = 1; c < columns - 2; c += 3) cell(r, c);
}

TEST(PatternedDiscs, LatticeOfSizeTen) {
  const engine::HexLattice lattice(10, 30, 20);
  const std::array<CPoint, 6> first = {CPoint{-10, -10}, {-15, -1}, {-10, 7}, {0, 7}, {5, -1}, {0, -10}};
  EXPECT_EQ(lattice.Cell(0, 0), first);
  const std::array<CPoint, 6> second = {CPoint{5, -1}, {0, 7}, {5, 15}, {15, 15}, {20, 7}, {15, -1}};
  EXPECT_EQ(lattice.Cell(1, 1), second);
  // Odd sizes: the top points of even rows from column 1 on lie one pixel to
  // the left of row 0's.
  const engine::HexLattice odd(5, 20, 20);
  const int row0[] = {-5, 0, 5, 10}, row2[] = {-5, -1, 4, 9};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(odd.T(0, j).x, row0[j]);
    EXPECT_EQ(odd.T(2, j).x, row2[j]);
  }
}

// The cells of a group of bands are computed side by side: no pixel may
// belong to two cells of one pass, for every cell size the dialogs offer.
TEST(PatternedDiscs, CellsOfAPassNeverShareAPixel) {
  const int w = 331, h = 257;
  std::vector<int> owner(static_cast<std::size_t>(w) * h);
  for (int size = 2; size <= 100; ++size) {
    const engine::HexLattice lattice(size, w, h);
    for (int pass = 0; pass < 2; ++pass) {
      std::fill(owner.begin(), owner.end(), -1);
      for (int r = pass; r + 2 < lattice.Rows(); r += 2)
        for (int c = pass; c < lattice.Columns() - 2; c += 3) {
          CRgn region;
          const auto corners = lattice.Cell(r, c);
          region.CreatePolygonRgn(corners.data(), 6, ALTERNATE);
          region.ForEachSpanIn(CRect(0, 0, w, h), [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
              int& o = owner[static_cast<std::size_t>(y) * w + x];
              ASSERT_EQ(o, -1) << "size " << size << " cell " << r << "," << c << " pixel " << x << "," << y;
              o = r * 1000 + c;
            }
          });
        }
    }
  }
}

TEST(PatternedDiscs, SpheresAndDiscsMatchTheLiteralReading) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w, h, size;
    double ratio;
  };
  const Case cases[] = {{1, 1, 10, 1.1}, {13, 11, 4, 0.5},  {41, 29, 5, 0.92}, {41, 29, 10, 1.1},
                        {60, 33, 13, 0.04}, {7, 40, 9, 0.7}, {50, 50, 100, 1.1}};
  for (const Case& c : cases)
    for (int light = -1; light <= 6; ++light) {
      CQvImage img;
      MakeImage(img, c.w, c.h, 2u + c.size);
      std::memcpy(img.pixels, img.basePixels, static_cast<size_t>(img.LayerBytes()));
      Layer expected(img, img.pixels);
      Reference(expected, c.size, 7, 30, c.ratio, 200, 100, 50, light);
      const engine::HexLattice lattice(c.size, c.w, c.h);
      const int before = host.GetProgressPos();
      if (light < 0)
        img.PatternedDisc(c.size, c.ratio, 200, 100, 50);
      else
        img.PatternedSphere(c.size, 7, 30, c.ratio, 200, 100, 50, light);
      ASSERT_TRUE(SameLayer(expected, img.pixels)) << c.w << " x " << c.h << " size " << c.size << " light " << light;
      const int bands = std::max(0, (lattice.Rows() - 1) / 2) + (lattice.Rows() >= 4 ? (lattice.Rows() - 2) / 2 : 0);
      EXPECT_EQ(host.GetProgressPos() - before, bands * lattice.Step());
    }
}

TEST(PatternedDiscs, CentresDiscEdgesAndBackgroundPictures) {
  ui::TestHost host;
  // Cell (1, 1) of size 10 has its centre at (10, 7).
  CQvImage img;
  MakeImage(img, 30, 20, 1);
  enginetest::FillBaseColor(img, 10, 240, 100);
  std::memcpy(img.pixels, img.basePixels, static_cast<size_t>(img.LayerBytes()));
  img.PatternedSphere(10, 100, 25, 0.5, 1, 2, 3, 0);
  const BYTE* centre = img.pixels + 7 * img.Stride() + 10 * 3;
  EXPECT_EQ(centre[0], 35);
  EXPECT_EQ(centre[1], 255) << "clamped";
  EXPECT_EQ(centre[2], 125);
  // Distance exactly size x ratio (5 pixels straight up) takes the
  // background; 4 pixels up is shaded (and with shade 100 goes to 0).
  const BYTE* edge = img.pixels + 12 * img.Stride() + 10 * 3;
  EXPECT_EQ(edge[0], 3);
  EXPECT_EQ(edge[1], 2);
  EXPECT_EQ(edge[2], 1);
  const BYTE* inside = img.pixels + 11 * img.Stride() + 10 * 3;
  EXPECT_EQ(inside[0], 0);

  // A picture in the background colour comes out of the disc unchanged.
  CQvImage plain;
  MakeImage(plain, 37, 23, 1);
  enginetest::FillBaseColor(plain, 50, 100, 200);
  std::memcpy(plain.pixels, plain.basePixels, static_cast<size_t>(plain.LayerBytes()));
  const Layer before(plain, plain.pixels);
  plain.PatternedDisc(8, 0.6, 200, 100, 50);
  EXPECT_TRUE(SameLayer(before, plain.pixels));

  // A size below 2 changes nothing.
  plain.PatternedSphere(1, 5, 5, 0.5, 0, 0, 0, 0);
  EXPECT_TRUE(SameLayer(before, plain.pixels));
}

}  // namespace
