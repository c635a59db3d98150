/*
 * Checks the four edge fades and the circle fade against a literal double-precision reading. The
 * edge fades blend each base pixel with a colour by its place along one axis, weighted by a bias.
 * The circle fade blends by distance from a centre, measured against the farthest corner. Both
 * write through RefByteRule. The operations get the colour with its top byte set, so they must
 * ignore that byte to match.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::RefByteRule;
using enginetest::SameLayer;

enum class Fade { Right, Left, Down, Up, Circle };

// The fades read literally. Where the divisor is 0 the pixel takes the value
// at its end: the picture at the picture's end, the colour at the colour's.
void Reference(Fade fade, const Layer& in, Layer& out, COLORREF colour, int cx, int cy, double p) {
  const int w = in.width, h = in.height;
  // Ordered blue, green, red to match the layer's channels.
  const int col[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  double reach = 0;
  // Distance to the farthest corner, truncated to r0. For 13 × 11 centred at (6, 5) it is √61 ≈
  // 7.8, giving 7.
  for (int x : {0, w - 1})
    for (int y : {0, h - 1}) reach = std::max(reach, std::sqrt(double((cx - x) * (cx - x) + (cy - y) * (cy - y))));
  const int r0 = (int)reach;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        const int pix = in.at(x, r, k);
        double v;
        if (fade == Fade::Circle) {
          const double s = std::sqrt(double((cx - x) * (cx - x) + (cy - r) * (cy - r))) / p;
          // With r0 0 (a 1 × 1 image centred on its pixel) the picture is kept.
          v = r0 ? (pix * (r0 - s) + col[k] * s) / r0 : pix;
        } else {
          const bool horizontal = fade == Fade::Right || fade == Fade::Left;
          // For Down and Up, t counts from the top display row, which is stored row h - 1. len is
          // the last index on the axis.
          const int t = horizontal ? x : h - 1 - r, len = horizontal ? w - 1 : h - 1;
          const double wa = t * (1 - p), wb = (len - t) * p;
          // 101 wide at bias 0.5: column 50 gets wa 25, wb 25 and d 50. Column 0 gets wa 0, so it
          // is all the near end; column 100 gets wb 0, so it is all the far end.
          const int d = (int)(wa + wb);
          const bool colourAtFarEnd = fade == Fade::Right || fade == Fade::Down;
          const int farV = colourAtFarEnd ? col[k] : pix, nearV = colourAtFarEnd ? pix : col[k];
          // Width 4 at bias 0: column 0 has d 0 and 0 ≤ 3, so it takes the near end, the picture
          // for Right. Column 1 has d 1 and takes the colour.
          v = d ? (farV * wa + nearV * wb) / d : (2 * t <= len ? nearV : farV);
        }
        out.at(x, r, k) = RefByteRule(v);
      }
}

void Apply(CQvImage& img, Fade fade, COLORREF colour, int cx, int cy, double p) {
  switch (fade) {
    case Fade::Right: img.FadeOutRight(colour, p); break;
    case Fade::Left: img.FadeOutLeft(colour, p); break;
    case Fade::Down: img.FadeOutDown(colour, p); break;
    case Fade::Up: img.FadeOutUp(colour, p); break;
    case Fade::Circle: img.FadeOutCircle(colour, cx, cy, p); break;
  }
}

TEST(FadeOuts, AllFiveMatchTheLiteralReadingOnRandomImages) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  std::vector<enginetest::Size> sizes(std::begin(enginetest::kSizes), std::end(enginetest::kSizes));
  // A wide and a tall size are added to kSizes. Bias 1.4 makes wa negative, so the clamp in the
  // byte rule is reached.
  sizes.push_back({100, 9});
  sizes.push_back({8, 33});
  for (Fade fade : {Fade::Right, Fade::Left, Fade::Down, Fade::Up, Fade::Circle})
    for (const auto& size : sizes)
      for (double p : {0.0, 0.3, 0.5, 1.0, 1.4})
        for (COLORREF colour : {RGB(255, 255, 255), RGB(0, 128, 7)}) {
          CQvImage img;
          MakeImage(img, size.width, size.height, 7u * size.width + size.height);
          const Layer in(img, img.basePixels);
          Layer expected(img, img.pixels);
          const int cx = size.width / 2, cy = size.height / 2;
          Reference(fade, in, expected, colour, cx, cy, p);
          const int before = host.GetProgressPos();
          Apply(img, fade, colour | 0xFF000000u, cx, cy, p);
          ASSERT_TRUE(SameLayer(expected, img.pixels)) << "fade " << int(fade) << " bias " << p;
          // One progress step per row.
          EXPECT_EQ(host.GetProgressPos() - before, size.height);
        }
}

TEST(FadeOuts, WorkedNumbers) {
  ui::TestHost host;
  const COLORREF colour = RGB(200, 10, 60);
  // 101 wide at bias 0.5: column 0 unchanged, column 100 the colour, column
  // 50 the truncated average.
  CQvImage img;
  MakeImage(img, 101, 1, 1);
  enginetest::FillBaseColor(img, 31, 100, 0);  // blue, green, red
  img.FadeOutRight(colour, 0.5);
  // Column 50 is the truncated mean per channel: (31 + 60) / 2 = 45, (100 + 10) / 2 = 55 and (0 +
  // 200) / 2 = 100.
  const BYTE expected[][3] = {{31, 100, 0}, {45, 55, 100}, {60, 10, 200}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(img.pixels[i * 50 * 3 + k], expected[i][k]) << i << " " << k;

  // 100 wide: the weight sum 49.5 is truncated to 49.
  CQvImage grey;
  MakeImage(grey, 100, 1, 1);
  enginetest::FillBaseColor(grey, 100, 100, 100);
  grey.FadeOutRight(RGB(100, 100, 100), 0.5);
  // At column 40, wa 20 and wb 29.5 give d 49, and 100 × 49.5 / 49 = 101.02.
  EXPECT_EQ(grey.pixels[3 * 40], 101);
  enginetest::FillBaseColor(grey, 255, 255, 255);
  grey.FadeOutRight(RGB(255, 255, 255), 0.5);
  // 255 × 49.5 / 49 ≈ 257.6, which the byte rule clamps to 255.
  EXPECT_EQ(grey.pixels[3 * 40], 255) << "white stays white through the clamp";

  // Left on 3 columns: the colour, the average, the picture.
  CQvImage three;
  MakeImage(three, 3, 2, 1);
  enginetest::FillBaseColor(three, 0, 0, 0);
  three.FadeOutLeft(RGB(100, 100, 100), 0.5);
  EXPECT_EQ(three.pixels[0], 100);
  // Middle column: wa 0.5, wb 0.5 and d 1, so (0 + 100) / 2 = 50.
  EXPECT_EQ(three.pixels[3], 50);
  EXPECT_EQ(three.pixels[6], 0);
  // Down: the top display row (stored row H - 1) stays, the bottom takes the
  // colour; Up the reverse.
  three.FadeOutDown(RGB(100, 100, 100), 0.5);
  // Offset 12 addresses stored row 1, the top display row.
  EXPECT_EQ(three.pixels[12], 0);
  EXPECT_EQ(three.pixels[0], 100);
  three.FadeOutUp(RGB(100, 100, 100), 0.5);
  EXPECT_EQ(three.pixels[12], 100);
  EXPECT_EQ(three.pixels[0], 0);

  // Circle on 101 x 101: the centre unchanged, the corners past the colour.
  CQvImage big;
  MakeImage(big, 101, 101, 1);
  enginetest::FillBaseColor(big, 250, 250, 250);
  big.FadeOutCircle(RGB(10, 10, 10), 50, 50, 1.0);
  EXPECT_EQ(big.pixels[50 * big.Stride() + 150], 250);
  // The corner lies 70.7 from the centre, past r0 70. (250 × (70 - 70.7) + 10 × 70.7) / 70 ≈ 7.56,
  // which truncates to 7.
  EXPECT_LT(big.pixels[0], 10);
}

TEST(FadeOuts, ZeroDivisorsTakeTheValueAtTheirEnd) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 4, 1, 1);
  enginetest::FillBaseColor(img, 40, 40, 40);
  img.FadeOutRight(RGB(200, 200, 200), 0.0);
  EXPECT_EQ(img.pixels[0], 40) << "column 0 at bias 0 keeps the picture";
  EXPECT_EQ(img.pixels[3], 200);
  img.FadeOutLeft(RGB(200, 200, 200), 1.0);
  // Column 3 at bias 1: wa 0 and wb 0, and 2 × 3 > 3, so it takes the far end, which for Left is
  // the picture.
  EXPECT_EQ(img.pixels[9], 40) << "column W - 1 at bias 1 keeps the picture";
  img.FadeOutRight(RGB(200, 200, 200), 1.0);
  EXPECT_EQ(img.pixels[9], 200) << "column W - 1 at bias 1 takes the colour";
  CQvImage one;
  MakeImage(one, 1, 1, 1);
  enginetest::FillBaseColor(one, 40, 40, 40);
  one.FadeOutCircle(RGB(200, 200, 200), 0, 0, 1.0);
  // The only pixel is the centre, so reach and r0 are 0.
  EXPECT_EQ(one.pixels[0], 40);
  one.FadeOutUp(RGB(200, 200, 200), 0.5);
  // Here len is 0 and t is 0, so d is 0 and 0 ≤ 0 picks the near end, which for Up is the colour.
  EXPECT_EQ(one.pixels[0], 200) << "a one-row axis lies at the top end, where Up puts the colour";
}

}  // namespace
