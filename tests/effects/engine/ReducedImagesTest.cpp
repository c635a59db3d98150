/*
 * Checks three effects that average the base into a smaller copy and tile it over the whole
 * picture. The translucent one fills a checkerboard, the kaleidoscope mirrors alternate tiles, and
 * the woven one builds a square from turned and reflected copies. The reference first reduces by
 * block means, then fills pixel by pixel. Tests compare bytes and progress, trace worked numbers,
 * and check that factors giving no copy change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/ZeroLayer.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;
using enginetest::ZeroLayer;

// The reduction as described, with blocks at least one pixel across.
Layer ReduceReference(const Layer& in, int n) {
  // The copy's size is truncated: 7 x 3 at factor 2 gives 3 x 1.
  Layer s = ZeroLayer(in.width / n, in.height / n);
  // For a one-pixel-wide picture the divisor is 0, sx is infinite, 1 / sx is 0 and the block
  // clamps to 1 with every x0 at 0.
  const double sx = static_cast<double>(s.width) / (in.width - 1);
  const double sy = static_cast<double>(s.height) / (in.height - 1);
  // Example: 100 wide at factor 5 gives s.width 20, sx = 20 / 99, 1 / sx = 4.95, so 4-pixel
  // blocks.
  const int bw = std::max(1, static_cast<int>(1 / sx)), bh = std::max(1, static_cast<int>(1 / sy));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Block starts are truncated: for x = 19, 19 * 99 / 20 = 94.05 gives column 94, and 94 .. 97
      // stays inside.
      const int x0 = static_cast<int>(x / sx), y0 = static_cast<int>(y / sy);
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int yy = y0; yy < y0 + bh; ++yy)
          for (int xx = x0; xx < x0 + bw; ++xx) sum += in.at(xx, yy, k);
        // The mean is truncated by integer division.
        s.at(x, y, k) = static_cast<BYTE>(sum / (bw * bh));
      }
    }
  return s;
}

enum class Kind { Translucent, Kaleidoscope, Woven };

void RunReduced(CQvImage& img, Kind kind, int factor) {
  if (kind == Kind::Translucent) img.ShrinkTranslucent(factor);
  if (kind == Kind::Kaleidoscope) img.ShrinkKaleidoscope(factor);
  if (kind == Kind::Woven) img.ShrinkWoven(factor);
}

// Transposes a wide copy so it is never wider than tall, then lays it into an m x m square, m =
// width + height. Four index ranges each place s with a different mapping, offset by K and wrapped
// modulo m. An 8 x 8 copy gives K = 0 and m = 16.
Layer WovenSquare(Layer s, bool wide) {
  if (wide) {
    Layer t = ZeroLayer(s.height, s.width);
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        for (int k = 0; k < 3; ++k) t.at(x, y, k) = s.at(y, x, k);
    s = t;
  }
  const int sw = s.width, sh = s.height, m = sw + sh, K = (sh - sw) / 2;
  Layer T = ZeroLayer(m, m);
  for (int i = 0; i < m; ++i)
    for (int n = 0; n < m; ++n)
      for (int k = 0; k < 3; ++k) {
        if (i < sw && n < sh)
          T.at(K + i, n, k) = s.at(i, n, k);
        else if (i >= sw && n < sw)
          T.at((K + i) % m, K + n, k) = s.at(sw - 1 - n, m - 1 - i, k);
        else if (i < sh && n >= sh)
          T.at(i, n, k) = s.at(n - sh, i, k);
        else if (i >= sh && n >= sw)
          T.at(i, (n + K) % m, k) = s.at(m - 1 - i, m - 1 - n, k);
      }
  return T;
}

Layer FillReference(const Layer& in, Kind kind, int n) {
  const Layer s = ReduceReference(in, n);
  const int w = s.width, h = s.height;
  Layer out = ZeroLayer(in.width, in.height);
  // Other kinds get an empty layer, read only in the woven branch.
  const Layer T = kind == Kind::Woven ? WovenSquare(s, in.width > in.height) : Layer();
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int k = 0; k < 3; ++k) {
        if (kind == Kind::Translucent) {
          // Odd x + y takes the tiled copy; even keeps the base pixel.
          out.at(x, y, k) = (x + y) % 2 ? s.at(x % w, y % h, k) : in.at(x, y, k);
        } else if (kind == Kind::Kaleidoscope) {
          int cx = x % w, cy = y % h;
          // Even tile indices are flipped, so tile (0, 0) is turned by a half turn.
          if ((x / w) % 2 == 0) cx = w - 1 - cx;
          if ((y / h) % 2 == 0) cy = h - 1 - cy;
          out.at(x, y, k) = s.at(cx, cy, k);
        } else {
          // The woven square is square, so its width wraps both coordinates.
          out.at(x, y, k) = T.at(x % T.width, y % T.width, k);
        }
      }
  return out;
}

TEST(ReducedImages, MatchReferencesOnRandomPictures) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w, h, n;
  };
  // Includes one-pixel pictures and a factor equal to the side, which gives a 1 x 1 copy.
  const Case cases[] = {{1, 1, 1}, {1, 4, 1}, {5, 1, 1}, {6, 6, 1},  {7, 3, 2},
                        {13, 11, 3}, {20, 9, 4}, {9, 20, 4}, {40, 17, 5}, {31, 31, 31}};
  for (Kind kind : {Kind::Translucent, Kind::Kaleidoscope, Kind::Woven})
    for (const Case& c : cases) {
      CQvImage img;
      MakeImage(img, c.w, c.h, 11u + c.w * 7u + c.n);
      const Layer in(img, img.basePixels);
      const int before = host.GetProgressPos();
      RunReduced(img, kind, c.n);
      EXPECT_TRUE(SameLayer(FillReference(in, kind, c.n), img.pixels))
          << int(kind) << ": " << c.w << "x" << c.h << " factor " << c.n;
      // The expected progress is h / n + h steps: for 40 x 17 at factor 5, 3 + 17 = 20.
      EXPECT_EQ(host.GetProgressPos() - before, c.h / c.n + c.h);
    }
}

TEST(ReducedImages, WorkedNumbers) {
  ui::TestHost host;
  // Factor 5 on 100 x 100 averages 4 x 4 blocks; factor 1 is the picture
  // itself in the kaleidoscope's mirrored tile, not black.
  CQvImage img;
  MakeImage(img, 100, 100, 3);
  enginetest::FillBaseColor(img, 0, 0, 0);
  // Channel 0 of a 4 x 4 block holds 0, 16, ..., 240 on black; its mean is 120.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) img.basePixels[y * img.Stride() + x * 3] = static_cast<BYTE>(16 * (x + 4 * y));
  img.ShrinkKaleidoscope(5);
  // Tile (0, 0) is turned by a half turn: S(0, 0) lands at (19, 19).
  EXPECT_EQ(img.pixels[19 * img.Stride() + 19 * 3], 120) << "mean of 0, 16, ..., 240";

  CQvImage one;
  MakeImage(one, 3, 3, 5);
  const Layer in(one, one.basePixels);
  // At factor 1 on 3 x 3, sx = 1.5, so copy column x reads column trunc(x / 1.5): x = 2 gives 1.
  one.ShrinkKaleidoscope(1);
  // One tile, turned by a half turn; S(x) = P(trunc(x * 2 / 3)).
  EXPECT_EQ(one.pixels[0], in.at(1, 1, 0));
  // The half turn maps pixel (2, 2) to S(0, 0), which reads P(0, 0).
  EXPECT_EQ(one.pixels[2 * one.Stride() + 2 * 3], in.at(0, 0, 0));

  // The woven square of a square copy fills the square: its quarters are S
  // upright, S across its main diagonal, S across the other diagonal and S
  // turned by a half turn. Factor 2 on 16 x 16 gives an 8 x 8 copy and a
  // square of 16, the whole picture.
  CQvImage sq;
  MakeImage(sq, 16, 16, 9);
  // Read from the base before the effect, as the reduction only uses the base.
  const Layer small = ReduceReference(Layer(sq, sq.basePixels), 2);
  sq.ShrinkWoven(2);
  auto S = [&](int x, int y) { return small.at(x, y, 1); };
  auto T = [&](int x, int y) { return sq.pixels[y * sq.Stride() + x * 3 + 1]; };
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) {
      EXPECT_EQ(T(a, b), S(a, b));
      EXPECT_EQ(T(a, 8 + b), S(b, a));
      EXPECT_EQ(T(8 + a, b), S(7 - b, 7 - a));
      EXPECT_EQ(T(8 + a, 8 + b), S(7 - a, 7 - b));
    }
}

// Factors 0 and -2, and 6 and 9 (above the 5-pixel side, leaving a copy 0 rows tall), must change
// no byte and report no progress.
TEST(ReducedImages, FactorsWithoutASmallCopyChangeNothing) {
  ui::TestHost host;
  for (Kind kind : {Kind::Translucent, Kind::Kaleidoscope, Kind::Woven})
    for (int factor : {0, -2, 6, 9}) {
      CQvImage img;
      MakeImage(img, 8, 5, 2);
      BYTE* pixels = img.pixels;
      const Layer before(img, img.pixels);
      RunReduced(img, kind, factor);
      // The pixel buffer must stay the same allocation.
      EXPECT_EQ(img.pixels, pixels);
      EXPECT_TRUE(SameLayer(before, img.pixels)) << factor;
    }
  EXPECT_EQ(host.GetProgressPos(), 0);
}

}  // namespace
