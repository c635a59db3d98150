// Chocolate-bar and cylinder tile mosaics: the worked bevel, the course
// shifts, and a reading of all four that visits each tile pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/MosaicReferences.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::RefByteRule;
using enginetest::SameLayer;

namespace {

enum Op { Chocolate, ChocolateAlt, Cylinder, CylinderAlt };

// w and l are the tile steps along x and y. bevel, light and dark are used only by the chocolate
// tiles, and cylLight, shade and across only by the cylinder tiles. feed sets how many course
// offsets repeat.
struct Args {
  int w, l, bevel, light, dark;
  double cylLight, shade;
  bool across;
  int feed;
};

BYTE Clamp(int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The tile mean is each channel's sum over the in-picture pixels, divided and truncated. The tile
// is then painted in layers: the mean, a light band of bevel columns on the left, and a dark band
// of bevel + 1 columns on the right. Rows below bevel are dark from column j onward, a diagonal.
// The last bevel rows are light up to column w - 2 - k. Later layers overwrite earlier ones.
void ChocolateTileRef(const Layer& base, Layer& out, int x0, int y0, const Args& a) {
  long long sum[3] = {0, 0, 0}, n = 0;
  for (int j = 0; j < a.l; ++j)
    for (int i = 0; i < a.w; ++i) {
      const int x = x0 + i, y = y0 + j;
      if (x < 0 || x >= base.width || y < 0 || y >= base.height) continue;
      for (int c = 0; c < 3; ++c) sum[c] += base.at(x, y, c);
      ++n;
    }
  int m[3];
  for (int c = 0; c < 3; ++c) m[c] = n ? static_cast<int>(double(sum[c]) / double(n)) : 0;
  const auto put = [&](int i, int j, int kind) {  // 0 mean, 1 light, 2 dark
    const int x = x0 + i, y = y0 + j;
    if (x < 0 || x >= base.width || y < 0 || y >= base.height) return;
    for (int c = 0; c < 3; ++c)
      out.at(x, y, c) = kind == 0 ? BYTE(m[c]) : kind == 1 ? Clamp(m[c] + a.light) : Clamp(m[c] - a.dark);
  };
  for (int j = 0; j < a.l; ++j)
    for (int i = 0; i < a.w; ++i) put(i, j, 0);
  for (int j = 0; j < a.l; ++j)
    for (int i = 0; i < a.bevel; ++i) put(i, j, 1);
  for (int j = 0; j < a.l; ++j)
    for (int i = a.w - a.bevel - 1; i <= a.w - 1; ++i) put(i, j, 2);
  for (int j = 0; j < a.bevel; ++j)
    if (j < a.w)
      for (int i = j; i <= a.w - 1; ++i) put(i, j, 2);
  for (int k = 0; k < a.bevel; ++k)
    for (int i = 0; i <= a.w - 2 - k; ++i) put(i, a.l - 1 - k, 1);
}

// Here the mean stays a double. Each pixel gets mean + cylLight - e x shade, where e is its
// distance from the tile's middle column, or middle row when across is false. n is never zero
// where a pixel is written, since only counted pixels are written.
void CylinderTileRef(const Layer& base, Layer& out, int x0, int y0, const Args& a) {
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int j = 0; j < a.l; ++j)
    for (int i = 0; i < a.w; ++i) {
      const int x = x0 + i, y = y0 + j;
      if (x < 0 || x >= base.width || y < 0 || y >= base.height) continue;
      for (int c = 0; c < 3; ++c) sum[c] += base.at(x, y, c);
      ++n;
    }
  for (int j = 0; j < a.l; ++j)
    for (int i = 0; i < a.w; ++i) {
      const int x = x0 + i, y = y0 + j;
      if (x < 0 || x >= base.width || y < 0 || y >= base.height) continue;
      const int e = a.across ? std::abs(i - a.w / 2) : std::abs(j - a.l / 2);
      for (int c = 0; c < 3; ++c) out.at(x, y, c) = RefByteRule(sum[c] / n + a.cylLight - e * a.shade);
    }
}

Layer Reference(const CQvImage& img, Op op, const Args& a) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int Wi = img.width, Hi = img.height, F = a.feed;
  switch (op) {
    case Chocolate:
      // Each course of tiles moves left by (course mod feed) x (w / feed). With w = 10 and feed 2,
      // odd courses start at x0 = -5.
      for (int y0 = 0; y0 < Hi; y0 += a.l)
        for (int x0 = -((y0 / a.l) % F) * (a.w / F); x0 < Wi; x0 += a.w) ChocolateTileRef(base, out, x0, y0, a);
      break;
    case ChocolateAlt:
      for (int x0 = 0; x0 < Wi; x0 += a.w)
        for (int y0 = -((x0 / a.w) % F) * (a.l / F); y0 < Hi; y0 += a.l) ChocolateTileRef(base, out, x0, y0, a);
      break;
    case Cylinder:
      // The cylinder divides after multiplying, so w = 10 and feed 4 shift course 2 by 5 rather
      // than 4. Its loops run one tile past the picture, and tiles wholly outside write nothing.
      for (int y0 = 0; y0 < Hi + a.l; y0 += a.l)
        for (int x0 = -((((y0 / a.l) % F) * a.w) / F); x0 < Wi + a.w; x0 += a.w) CylinderTileRef(base, out, x0, y0, a);
      break;
    case CylinderAlt:
      for (int x0 = 0; x0 < Wi + a.w; x0 += a.w)
        for (int y0 = -(((x0 / a.w) % F) * (a.l / F)); y0 < Hi + a.l; y0 += a.l) CylinderTileRef(base, out, x0, y0, a);
      break;
  }
  return out;
}

void RunOp(CQvImage& img, Op op, const Args& a) {
  switch (op) {
    case Chocolate: img.MosaicChocolate(a.w, a.l, a.bevel, a.light, a.dark, a.feed); break;
    case ChocolateAlt: img.MosaicChocolateAlt(a.w, a.l, a.bevel, a.light, a.dark, a.feed); break;
    case Cylinder: img.MosaicCylinder(a.w, a.l, a.cylLight, a.shade, a.across, a.feed); break;
    case CylinderAlt: img.MosaicCylinderAlt(a.w, a.l, a.cylLight, a.shade, a.across, a.feed); break;
  }
}

TEST(TileMosaics, MatchReference) {
  const enginetest::Size sizes[] = {{1, 1}, {3, 1}, {1, 3}, {7, 3}, {25, 12}, {41, 37}};
  // The extremes include a 1 x 1 tile, a bevel wider than the tile with negative light, and feed
  // 10 with w = 3. There w / feed is 0, so chocolate courses do not shift.
  const Args args[] = {{10, 6, 2, 40, 40, 100, 5.0, false, 2}, {1, 1, 0, 0, 0, 0, 0, true, 1},
                       {10, 6, 12, -255, 255, 50, 25.5, true, 4}, {3, 8, 5, 255, -30, 255, 0.1, false, 10},
                       {7, 5, 1, 100, 100, 0, 12.0, true, 3}};
  for (Op op : {Chocolate, ChocolateAlt, Cylinder, CylinderAlt})
    for (const auto& s : sizes)
      for (const Args& a : args) {
        SCOPED_TRACE(testing::Message() << "op " << op << ", " << s.width << " x " << s.height << ", w " << a.w
                                        << ", l " << a.l << ", bevel " << a.bevel << ", feed " << a.feed);
        CQvImage img;
        MakeImage(img, s.width, s.height, 9u + a.w);
        const Layer expected = Reference(img, op, a);
        RunOp(img, op, a);
        ASSERT_TRUE(SameLayer(expected, img.pixels));
      }
}

// The bevelled tile of 10 x 6 with a bevel of 2, rows from the top of the
// screen down.
TEST(TileMosaics, ChocolateBevelLayout) {
  CQvImage img(10, 6, 100, 100, 100);
  mosaicref::PixelsFromBase(img);
  img.MosaicChocolate(10, 6, 2, 30, 40, 1);
  const char* rows[6] = {"llllllllld", "lllllllldd", "llmmmmmddd", "llmmmmmddd", "lddddddddd", "dddddddddd"};
  // Rows are read from the last stored row down, so the table lists the top of the screen first.
  for (int j = 5; j >= 0; --j) {
    std::string got;
    for (int i = 0; i < 10; ++i) {
      const BYTE v = img.pixels[j * img.Stride() + i * 3];
      // The mean is 100, light is 100 + 30 = 130 and dark is 100 - 40 = 60.
      got += v == 130 ? 'l' : v == 60 ? 'd' : v == 100 ? 'm' : '?';
    }
    EXPECT_EQ(got, rows[5 - j]) << "row " << j;
  }
}

TEST(TileMosaics, ProgressPerCourse) {
  CQvImage img;
  MakeImage(img, 100, 90, 1);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicCylinderAlt(30, 20, 100, 5, false, 1); }), 150);
  // By the reference loops the cylinder has 6 courses, y0 from 0 to 100 below 90 + 20. The
  // chocolate tiles have 5, below 90.
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicCylinder(30, 20, 100, 5, false, 1); }), 6 * 20);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicChocolate(30, 20, 2, 9, 9, 1); }), 5 * 20);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.MosaicChocolateAlt(30, 20, 2, 9, 9, 1); }), 4 * 27);
  // Narrower than one tile: no whole column to divide the height by.
  CQvImage narrow;
  MakeImage(narrow, 10, 40, 1);
  EXPECT_EQ(mosaicref::ProgressOf([&] { narrow.MosaicCylinderAlt(30, 20, 100, 5, false, 1); }), 2 * 40);
}

}  // namespace
