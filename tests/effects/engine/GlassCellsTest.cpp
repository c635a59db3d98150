// Glass cells and the square pyramid against a literal reading: windows
// gathered slot by slot, full sorts, and every polygon tested pixel by pixel
// with PtInRegion.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/MosaicReferences.h"
#include "tests/support/PoolThreads.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// Selects GlassEffect, GlassEffect2 or GlassEffect3 in RunGlass and the matching window and
// polygons in GlassReference.
enum Shape { Triangles, Diamonds, Hexagons };

CRgn Polygon(const std::vector<CPoint>& v) {
  CRgn r;
  // ALTERNATE is the even-odd fill rule; the region is used only for PtInRegion tests.
  r.CreatePolygonRgn(v.data(), static_cast<int>(v.size()), ALTERNATE);
  return r;
}

// Walks bands of rows from first by step and cells every w columns, gathers a 2w-wide window into
// n slots per channel, sorts each channel, then paints pixels of the first polygon from the low
// end of the sorted slots and pixels of the second from the high end.
Layer GlassReference(const CQvImage& img, Shape shape, int w, int l) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int W = img.width, H = img.height;
  // Triangles gather l rows of 2w pixels; diamonds and hexagons gather 2l rows, hence 4 * w * l
  // slots.
  const int n = shape == Triangles ? 2 * w * l : 4 * w * l;
  std::vector<BYTE> buf[3];
  for (auto& b : buf) b.assign(n, 0);
  // For hexagons l / -3 truncates toward zero, so l 10 starts at -3, and the step (4 * 10) / 3 - 1
  // is 12.
  const int first = shape == Triangles ? 0 : shape == Diamonds ? -l : l / -3;
  const int step = shape == Hexagons ? (4 * l) / 3 - 1 : l;
  const auto inside = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; };
  for (int r0 = first; r0 < H + l; r0 += step)
    for (int X = 0; X < W + w; X += w) {
      // With l 10 the window rows are r0 to r0 + 9 for triangles, r0 - 20 to r0 - 1 for diamonds,
      // and r0 - 10 to r0 + 9 for hexagons.
      const int lo = shape == Triangles ? r0 : shape == Diamonds ? r0 - 2 * l : r0 - l;
      const int hi = shape == Triangles ? r0 + l - 1 : shape == Diamonds ? r0 - 1 : r0 + l - 1;
      int slot = 0;
      for (int row = lo; row <= hi; ++row)
        for (int col = X - w; col <= X + w - 1; ++col, ++slot) {
          // A slot takes the first point inside the image among the pixel itself, its reflection
          // through (X, r0), and its reflection in only one axis; if none is inside, the slot
          // keeps whatever the previous cell left in it (0 before the first).
          const int mc = 2 * X - col, mr = 2 * r0 - row;
          const CPoint tries[4] = {{col, row}, {mc, mr}, {mc, row}, {col, mr}};
          for (const CPoint& p : tries)
            if (inside(p.x, p.y)) {
              for (int c = 0; c < 3; ++c) buf[c][slot] = base.at(p.x, p.y, c);
              break;
            }
        }
      // Each channel is sorted on its own, so the three bytes written to a pixel share a rank, not
      // a source pixel.
      for (auto& b : buf) std::sort(b.begin(), b.end());
      std::vector<CPoint> p1;
      int paintRows = l;
      if (shape == Triangles) {
        p1 = {{X, r0}, {X + w, r0}, {X + w / 2, r0 + l}};
      } else if (shape == Diamonds) {
        p1 = {{X + w / 2, r0}, {X + w, r0 + l / 2}, {X + w / 2, r0 + l}, {X, r0 + l / 2}};
        paintRows = l + l / 2;
      } else {
        p1 = {{X + w / 2, r0}, {X + w, r0 + l / 3}, {X + w, r0 + (2 * l) / 3}, {X + w / 2, r0 + l},
              {X, r0 + (2 * l) / 3}, {X, r0 + l / 3}};
        paintRows = l + (2 * l) / 3;
      }
      std::vector<CPoint> p2;
      if (shape == Triangles) {
        p2 = {{X, r0}, {X + w / 2, r0 + l}, {X - w / 2, r0 + l}};
      } else if (shape == Diamonds) {
        p2 = {{X, r0 + l / 2}, {X + w / 2, r0 + l}, {X, r0 + l + l / 2}, {X - w / 2, r0 + l}};
      } else {
        // The second hexagon is the first shifted left by w / 2 and down by 2l / 3.
        for (const CPoint& p : p1) p2.push_back({p.x - w / 2, p.y + (2 * l) / 3});
      }
      const CRgn g1 = Polygon(p1), g2 = Polygon(p2);
      // k counts every position of the painted rectangle, inside the image or not, so a pixel's
      // slot depends only on its place in the cell. A pixel in g1 takes sorted slot k, one only in
      // g2 takes n - 1 - k, and a pixel in neither keeps what out already holds.
      int k = 0;
      for (int y = r0; y < r0 + paintRows; ++y)
        for (int x = X - w; x <= X + w - 1; ++x, ++k) {
          if (!inside(x, y)) continue;
          const int s = g1.PtInRegion(x, y) ? k : g2.PtInRegion(x, y) ? n - 1 - k : -1;
          if (s >= 0)
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = buf[c][s];
        }
    }
  return out;
}

// The pyramid as the steps read: faces tested separately when collecting
// (1, 4, 2, 3) and when painting (1 then 4 upward; 2 then 3 downward), 255
// fillers, full sorts.
Layer PyramidReference(const CQvImage& img, int a, int b, int c, int d) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int W = img.width, H = img.height;
  for (int D = -b; D < H; D += b / 2) {
    // Alternate bands shift by half a block: with a and b 16, D -16 gives K0 -16, D -8 gives -8,
    // and D 8 gives 8 * (-1) - 16 = -24, because % keeps the sign of the negative quotient.
    const int K0 = (a / 2) * ((D / -(b / 2)) % 2) - a;
    for (int K = K0; K < W; K += a) {
      std::vector<BYTE> buf[4][3];
      // Each face buffer holds a * b bytes of 255 per channel, so after sorting the collected
      // values sit below any unused filler.
      for (auto& f : buf)
        for (auto& ch : f) ch.assign(static_cast<std::size_t>(a) * b, 255);
      // The faces are the four triangles joining the apex P to neighbouring corners of the diamond
      // inscribed in the a by b block.
      const CPoint P(K + c, D + d), bottom(K + a / 2, D), right(K + a, D + b / 2), top(K + a / 2, D + b),
          left(K, D + b / 2);
      const CRgn face[4] = {Polygon({bottom, right, P}), Polygon({right, top, P}), Polygon({top, left, P}),
                            Polygon({left, bottom, P})};
      int count[4] = {0, 0, 0, 0};
      for (int y = D; y < D + b; ++y)
        for (int x = K; x < K + a; ++x) {
          if (x < 0 || x >= W || y < 0 || y >= H) continue;
          // A pixel inside more than one face is collected for the first of faces 0, 3, 1, 2 that
          // contains it.
          for (int f : {0, 3, 1, 2})
            if (face[f].PtInRegion(x, y)) {
              for (int ch = 0; ch < 3; ++ch) buf[f][ch][count[f]] = base.at(x, y, ch);
              ++count[f];
              break;
            }
        }
      for (auto& f : buf)
        for (auto& ch : f) std::sort(ch.begin(), ch.end());
      int next[4] = {0, 0, 0, 0};
      // Paints the face's next sorted value, testing f1 before f2, so each face hands out its
      // values from the smallest upward.
      const auto paint = [&](int x, int y, int f1, int f2) {
        if (x < 0 || x >= W || y < 0 || y >= H) return;
        const int f = face[f1].PtInRegion(x, y) ? f1 : face[f2].PtInRegion(x, y) ? f2 : -1;
        if (f < 0) return;
        for (int ch = 0; ch < 3; ++ch) out.at(x, y, ch) = buf[f][ch][next[f]];
        ++next[f];
      };
      // Faces 0 and 3 fill from row D and faces 1 and 2 from row D + b - 1, which fixes where each
      // face's smallest values land.
      for (int y = D; y < D + b; ++y)
        for (int x = K; x < K + a; ++x) paint(x, y, 0, 3);
      for (int y = D + b - 1; y >= D; --y)
        for (int x = K; x < K + a; ++x) paint(x, y, 1, 2);
    }
  }
  return out;
}

void RunGlass(CQvImage& img, Shape shape, int w, int l) {
  if (shape == Triangles) img.GlassEffect(w, l);
  if (shape == Diamonds) img.GlassEffect2(w, l);
  if (shape == Hexagons) img.GlassEffect3(w, l);
}

// Sizes down to 1 by 1 and cells larger than the picture make windows reach past every edge,
// relying on the reflections and on slots kept from earlier cells.
TEST(GlassCells, MatchReference) {
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {7, 3}, {1, 5}, {13, 11}, {47, 33}};
  const int cells[][2] = {{3, 3}, {10, 10}, {4, 7}, {1, 2}, {30, 5}};
  for (Shape shape : {Triangles, Diamonds, Hexagons})
    for (const auto& s : sizes)
      for (const auto& cell : cells) {
        SCOPED_TRACE(testing::Message() << "shape " << shape << ", " << s.width << " x " << s.height << ", w "
                                        << cell[0] << ", l " << cell[1]);
        CQvImage img;
        MakeImage(img, s.width, s.height, 21u + cell[0]);
        const Layer expected = GlassReference(img, shape, cell[0], cell[1]);
        RunGlass(img, shape, cell[0], cell[1]);
        ASSERT_TRUE(SameLayer(expected, img.pixels));
      }
}

TEST(GlassCells, PyramidMatchesReferenceWithTheApexInside) {
  const enginetest::Size sizes[] = {{1, 1}, {3, 1}, {7, 3}, {13, 11}, {50, 41}};
  const int blocks[][4] = {{40, 40, 20, 20}, {4, 4, 2, 2}, {8, 12, 3, 8}, {20, 8, 15, 2}, {5, 3, 2, 1}};
  for (const auto& s : sizes)
    for (const auto& k : blocks) {
      SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << ", block " << k[0] << " x " << k[1]
                                      << ", apex " << k[2] << ", " << k[3]);
      CQvImage img;
      MakeImage(img, s.width, s.height, 31u + k[0]);
      const Layer expected = PyramidReference(img, k[0], k[1], k[2], k[3]);
      img.GlassPyramid(k[0], k[1], k[2], k[3]);
      ASSERT_TRUE(SameLayer(expected, img.pixels));
    }
}

// The bands run side by side: hexagon bands overlap by a row (the later band
// must win), narrow pictures and tall cells leave bands that inherit slots
// from the band before, and odd pyramid heights make bands share pixels.
// Every thread count gives the reference's bytes and the same progress.
TEST(GlassCells, SameBytesOnEveryThreadCount) {
  // Thin sizes such as 5 by 97 and 97 by 13, together with cells and blocks up to 200 pixels, give
  // bands that mostly lie outside the picture.
  const enginetest::Size sizes[] = {{61, 47}, {5, 97}, {97, 13}};
  const int cells[][2] = {{3, 3}, {30, 30}, {1, 2}, {7, 4}, {10, 10}, {3, 30}, {30, 3}};
  const int blocks[][4] = {{40, 40, 20, 20}, {4, 4, 1, 3}, {200, 200, 150, 50}, {8, 12, 6, 3}, {5, 3, 2, 1}};
  // The reference is a plain loop, so every thread count is compared with the same expected bytes.
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    for (const auto& s : sizes) {
      for (Shape shape : {Triangles, Diamonds, Hexagons})
        for (const auto& cell : cells) {
          SCOPED_TRACE(testing::Message() << threads << " threads, shape " << shape << ", " << s.width << " x "
                                          << s.height << ", w " << cell[0] << ", l " << cell[1]);
          CQvImage img;
          MakeImage(img, s.width, s.height, 7u + cell[1]);
          const Layer expected = GlassReference(img, shape, cell[0], cell[1]);
          RunGlass(img, shape, cell[0], cell[1]);
          ASSERT_TRUE(SameLayer(expected, img.pixels));
        }
      for (const auto& k : blocks) {
        SCOPED_TRACE(testing::Message() << threads << " threads, " << s.width << " x " << s.height << ", block "
                                        << k[0] << " x " << k[1] << ", apex " << k[2] << ", " << k[3]);
        CQvImage img;
        MakeImage(img, s.width, s.height, 3u + k[1]);
        const Layer expected = PyramidReference(img, k[0], k[1], k[2], k[3]);
        img.GlassPyramid(k[0], k[1], k[2], k[3]);
        ASSERT_TRUE(SameLayer(expected, img.pixels));
      }
    }
    CQvImage img;
    MakeImage(img, 30, 100, 1);
    // The progress totals must match those of ProgressPerBand under each thread count.
    EXPECT_EQ(mosaicref::ProgressOf([&] { img.GlassEffect3(10, 10); }), 100);
    EXPECT_EQ(mosaicref::ProgressOf([&] { img.GlassPyramid(16, 16, 8, 8); }), 120);
  }
}

// With the apex outside its diamond two faces overlap; each pixel keeps the
// face it was collected for, so every painted value is a picture value and
// none is the 255 filler.
TEST(GlassCells, PyramidNeverPaintsTheFiller) {
  CQvImage img;
  MakeImage(img, 60, 50, 5);
  // Base values are reduced below 200 and pixels zeroed, so any byte of 200 or more could only
  // come from the 255 filler; apex (30, 25) lies outside a 20 by 20 block.
  for (long long i = 0; i < img.LayerBytes(); ++i) img.basePixels[i] = static_cast<BYTE>(img.basePixels[i] % 200);
  std::memset(img.pixels, 0, static_cast<std::size_t>(img.LayerBytes()));
  img.GlassPyramid(20, 20, 30, 25);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width * 3; ++x) ASSERT_LT(img.pixels[y * img.Stride() + x], 200) << x / 3 << "," << y;
  // On a one-grey picture the pyramid gives the grey back everywhere it paints.
  CQvImage grey(40, 30, 90, 90, 90);
  mosaicref::PixelsFromBase(grey);
  grey.GlassPyramid(12, 16, 5, 9);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40 * 3; ++x) ASSERT_EQ(grey.pixels[y * grey.Stride() + x], 90);
}

// Triangles run bands 0 to 100 by 10 and diamonds -10 to 100 by 10, 11 and 12 bands, each adding
// 10 here.
TEST(GlassCells, ProgressPerBand) {
  CQvImage img;
  MakeImage(img, 30, 100, 1);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.GlassEffect(10, 10); }), 110);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.GlassEffect2(10, 10); }), 120);
  // Hexagon bands start at -3 and advance by 12 while below 110: 10 bands.
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.GlassEffect3(10, 10); }), 100);
  // Pyramid bands -16, -8, ..., 96: 15 of 8.
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.GlassPyramid(16, 16, 8, 8); }), 120);
}

// On a uniform picture every sorted slot holds the same colour, so wherever the triangles paint
// they must give the base colour back.
TEST(GlassCells, UniformPictureStaysUniformUnderTriangles) {
  CQvImage img(33, 27, 12, 34, 56);
  mosaicref::PixelsFromBase(img);
  img.GlassEffect(5, 6);
  const Layer expected(img, img.basePixels);
  EXPECT_TRUE(SameLayer(expected, img.pixels));
}

}  // namespace
