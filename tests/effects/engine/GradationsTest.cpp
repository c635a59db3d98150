/*
 * Tests the twelve gradation effects and TwoColorFilter. A table pairs each shape with its plain
 * and inverse member. Reference recomputes every pixel from the base layer's luminance, the two
 * end colours and a bias, so the random-image test can compare whole layers for each size, bias,
 * colour pair and centre. Worked-number tests pin down truncation, stored row order, zero divisors
 * and single-pixel images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/engine/GradationKernels.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::RefByteRule;
using enginetest::SameLayer;

enum class Shape { LeftRight, TopBottom, Circle, CenterLeftRight, CenterTopBottom, Corner };

// One row of the table has exactly one of straight or radial set, and Apply calls whichever one is
// not null.
struct Op {
  Shape shape;
  bool white;
  void (CQvImage::*straight)(COLORREF, COLORREF, double);
  void (CQvImage::*radial)(COLORREF, COLORREF, int, int, double);
};

const Op kOps[] = {
    {Shape::LeftRight, false, &CQvImage::GradationLeftRight, nullptr},
    {Shape::LeftRight, true, &CQvImage::GradationLeftRightInverse, nullptr},
    {Shape::TopBottom, false, &CQvImage::GradationTopBottom, nullptr},
    {Shape::TopBottom, true, &CQvImage::GradationTopBottomInverse, nullptr},
    {Shape::Circle, false, nullptr, &CQvImage::GradationCircle},
    {Shape::Circle, true, nullptr, &CQvImage::GradationCircleInverse},
    {Shape::CenterLeftRight, false, nullptr, &CQvImage::GradationCenterLeftRight},
    {Shape::CenterLeftRight, true, nullptr, &CQvImage::GradationCenterLeftRightInverse},
    {Shape::CenterTopBottom, false, nullptr, &CQvImage::GradationCenterTopBottom},
    {Shape::CenterTopBottom, true, nullptr, &CQvImage::GradationCenterTopBottomInverse},
    {Shape::Corner, false, nullptr, &CQvImage::GradationCorner},
    {Shape::Corner, true, nullptr, &CQvImage::GradationCornerInverse},
};

// The gradation read literally, pixel by pixel: luminance, weights, divisor,
// mix per channel, base. Where the divisor is 0 the pixel takes the colour at
// its end of the axis (start or centre at the start end).
void Reference(const Op& op, const Layer& in, Layer& out, COLORREF farColour, COLORREF nearColour, int cx,
               int cy, double p) {
  const int w = in.width, h = in.height;
  int farC[3] = {(int)GetBValue(farColour), (int)GetGValue(farColour), (int)GetRValue(farColour)};
  int nearC[3] = {(int)GetBValue(nearColour), (int)GetGValue(nearColour), (int)GetRValue(nearColour)};
  // Inverse shapes work on the complemented colours and later complement the result against 255 -
  // y.
  if (op.white)
    for (int k = 0; k < 3; ++k) farC[k] = 255 - farC[k], nearC[k] = 255 - nearC[k];
  // reach is the largest distance the radial shape measures from the centre to the image edge; it
  // stays 0 for straight shapes. Circle truncates the distance to the farthest corner: centre (50,
  // 50) on 101 x 101 gives 70.7, which becomes 70.
  int reach = 0;
  switch (op.shape) {
    case Shape::Circle: {
      double best = 0;
      const int xs[] = {0, w - 1}, ys[] = {0, h - 1};
      for (int x : xs)
        for (int y : ys) best = std::max(best, std::sqrt(double((cx - x) * (cx - x) + (cy - y) * (cy - y))));
      reach = (int)best;
      break;
    }
    case Shape::CenterLeftRight: reach = std::max(std::abs(cx), std::abs(cx - (w - 1))); break;
    case Shape::CenterTopBottom: reach = std::max(std::abs(cy), std::abs(cy - (h - 1))); break;
    case Shape::Corner:
      // Corner measures by the larger of the horizontal and vertical distances, so reach is the
      // farthest edge in either direction.
      reach = std::max({std::abs(cx), std::abs(cx - (w - 1)), std::abs(cy), std::abs(cy - (h - 1))});
      break;
    default: break;
  }
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      // The sum keeps its grouping as written, because another order can round differently and
      // change a truncated byte.
      const double y = (0.59 * in.at(x, r, 1) + 0.3 * in.at(x, r, 2)) + 0.11 * in.at(x, r, 0);
      double mix[3];
      if (op.shape == Shape::LeftRight || op.shape == Shape::TopBottom) {
        // t counts from the start end of the axis: the column for left to right, or the stored row
        // counted back from H - 1 for top to bottom.
        const int t = op.shape == Shape::LeftRight ? x : h - 1 - r;
        const int len = op.shape == Shape::LeftRight ? w - 1 : h - 1;
        // we weights the far colour and ws the near one, and their sum truncates to the divisor d.
        // For width 3 at bias 0.5 (len 2), column 1 has we = ws = 0.5 and d = 1, which gives the
        // plain average.
        const double we = t * (1 - p), ws = (len - t) * p;
        const int d = (int)(we + ws);
        // With d = 0 the pixel takes the near colour in the first half of the axis (2t <= len) and
        // the far colour after that.
        for (int k = 0; k < 3; ++k)
          mix[k] = d != 0 ? (farC[k] * we + nearC[k] * ws) / d : (2 * t <= len ? nearC[k] : farC[k]);
      } else {
        const int dx = cx - x, dy = cy - r;
        double dist = 0;
        if (op.shape == Shape::Circle) dist = std::sqrt(double(dx * dx + dy * dy));
        if (op.shape == Shape::CenterLeftRight) dist = std::abs(dx);
        if (op.shape == Shape::CenterTopBottom) dist = std::abs(dy);
        if (op.shape == Shape::Corner) dist = std::max(std::abs(dx), std::abs(dy));
        // Dividing the distance by the bias stretches it. Below bias 1, s can pass reach, so the
        // mix can leave the range between the two colours.
        const double s = dist / p;
        for (int k = 0; k < 3; ++k) mix[k] = reach != 0 ? (farC[k] * s + nearC[k] * (reach - s)) / reach : nearC[k];
      }
      // Black shapes scale the mix by y / 255, so a white pixel shows the colour and a black one
      // stays 0. White shapes scale the complemented mix by 255 - y, so a white pixel stays 255.
      for (int k = 0; k < 3; ++k)
        out.at(x, r, k) = op.white ? RefByteRule(255 - mix[k] * (255 - y) * (1.0 / 255)) : RefByteRule(mix[k] * y * (1.0 / 255));
    }
}

void Apply(CQvImage& img, const Op& op, COLORREF farColour, COLORREF nearColour, int cx, int cy, double p) {
  if (op.straight)
    (img.*op.straight)(farColour, nearColour, p);
  else
    (img.*op.radial)(farColour, nearColour, cx, cy, p);
}

TEST(Gradations, AllTwelveMatchTheLiteralReadingOnRandomImages) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  const double biases[] = {0.0, 0.25, 0.5, 1.0, 1.5};
  // The far colour gets a set top byte at the calls below, which checks that only its low three
  // bytes count, as GetRValue, GetGValue and GetBValue read them.
  const COLORREF colours[][2] = {{RGB(255, 0, 0), RGB(0, 0, 255)}, {RGB(12, 200, 99), RGB(255, 255, 255)}};
  std::vector<enginetest::Size> sizes(std::begin(enginetest::kSizes), std::end(enginetest::kSizes));
  sizes.push_back({100, 7});
  sizes.push_back({6, 41});
  for (const Op& op : kOps)
    for (const auto& size : sizes)
      for (double p : biases)
        for (const auto& pair : colours) {
          // Centres at the middle, on corners and outside the image on either side exercise reach
          // and distance beyond the edges.
          const int centres[][2] = {{size.width / 2, size.height / 2},
                                    {size.width - 1, 0},
                                    {0, size.height - 1},
                                    {-3, size.height + 2},
                                    {size.width + 5, 1}};
          for (const auto& centre : centres) {
            CQvImage img;
            MakeImage(img, size.width, size.height, 11u * size.width + size.height);
            const Layer in(img, img.basePixels);
            Layer expected(img, img.pixels);
            Reference(op, in, expected, pair[0] | 0xAB000000u, pair[1], centre[0], centre[1], p);
            const int before = host.GetProgressPos();
            Apply(img, op, pair[0] | 0xAB000000u, pair[1], centre[0], centre[1], p);
            ASSERT_TRUE(SameLayer(expected, img.pixels))
                << "shape " << int(op.shape) << (op.white ? " white" : " black") << " bias " << p << " centre "
                << centre[0] << "," << centre[1];
            // Each call advances progress by one step per row.
            EXPECT_EQ(host.GetProgressPos() - before, size.height);
            if (op.straight) break;  // the straight shapes have no centre
          }
        }
}

TEST(Gradations, TwoColourFilterWorkedNumbers) {
  ui::TestHost host;
  struct Case {
    BYTE b, g, r;
    int light[3], dark[3];  // red, green, blue
    BYTE out[3];            // blue, green, red
  };
  // A pure red pixel with white light and black dark gives 0.3 x 255 = 76.5, truncated to 76;
  // green gives 150.45, so 150, and blue gives 28.05, so 28. A white pixel takes the light colour
  // and a black pixel the dark one, stored blue first.
  const Case cases[] = {
      {0, 0, 255, {255, 255, 255}, {0, 0, 0}, {76, 76, 76}},
      {0, 255, 0, {255, 255, 255}, {0, 0, 0}, {150, 150, 150}},
      {255, 0, 0, {255, 255, 255}, {0, 0, 0}, {28, 28, 28}},
      {255, 255, 255, {10, 20, 30}, {200, 100, 0}, {30, 20, 10}},
      {0, 0, 0, {10, 20, 30}, {200, 100, 0}, {0, 100, 200}},
      // Only the low byte of each argument counts.
      {0, 0, 0, {10, 20, 30}, {200 + 256, 100 + 512, 0}, {0, 100, 200}},
  };
  for (const Case& c : cases) {
    CQvImage img;
    MakeImage(img, 1, 1, 1);
    enginetest::FillBaseColor(img, c.b, c.g, c.r);
    img.TwoColorFilter(c.light[0], c.light[1], c.light[2], c.dark[0], c.dark[1], c.dark[2]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(img.pixels[k], c.out[k]) << k;
  }
  // Both colours equal: every pixel within one level below that colour.
  CQvImage img;
  MakeImage(img, 13, 11, 8);
  img.TwoColorFilter(90, 180, 45, 90, 180, 45);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 13; ++x) {
      const BYTE* p = img.pixels + y * img.Stride() + x * 3;
      EXPECT_GE(p[0], 44);
      EXPECT_LE(p[0], 45);
      EXPECT_GE(p[1], 179);
      EXPECT_LE(p[1], 180);
      EXPECT_GE(p[2], 89);
      EXPECT_LE(p[2], 90);
    }
}

// Grey (100, 100, 100) has luminance 100 (to within a rounding of the sums).
TEST(Gradations, WorkedNumbersOfTheStraightAndRadialShapes) {
  ui::TestHost host;
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  // At column 37 with bias 0.5, width 101 has len 100, weights 18.5 and 31.5 and d = 50, so white
  // mixes to 255 and the grey stays 100. Width 100 has len 99 and weights 18.5 and 31, whose sum
  // 49.5 truncates to 49. The mix is then 255 x 49.5 / 49 = 257.6, which lifts the grey to 101.
  for (const auto& [w, expected] : {std::pair{101, 100}, std::pair{100, 101}}) {
    CQvImage img;
    MakeImage(img, w, 1, 1);
    enginetest::FillBaseColor(img, 100, 100, 100);
    img.GradationLeftRight(white, white, 0.5);
    EXPECT_EQ(img.pixels[3 * 37], expected) << "width " << w;
    // Each call reads the luminance from the unchanged base, so every later call starts again from
    // grey 100 and is checked in its own channel.
    img.GradationLeftRightInverse(black, black, 0.5);
    // Where D is truncated the white base overshoots downwards: 255 - 257.6 x 155 / 255.
    EXPECT_EQ(img.pixels[3 * 37 + 1], w == 101 ? 100 : 98) << "white base with black colours";
    img.GradationLeftRightInverse(white, white, 0.5);
    // White inverse flips the white colours to 0, so the mix is 0 and the result is 255.
    EXPECT_EQ(img.pixels[3 * 37 + 2], 255);
  }
  // Three columns: start colour, average, end colour (white pixels show it).
  CQvImage img;
  MakeImage(img, 3, 2, 1);
  enginetest::FillBaseColor(img, 255, 255, 255);
  img.GradationLeftRight(RGB(200, 0, 100), RGB(0, 100, 50), 0.5);
  // Blue, green and red bytes per column: the near colour RGB(0, 100, 50) in column 0, their
  // average in column 1 and the far colour RGB(200, 0, 100) in column 2.
  const BYTE expectedRow[] = {50, 100, 0, 75, 50, 100, 100, 0, 200};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(img.pixels[i], expectedRow[i]) << i;
  // Top to bottom: the start colour on the top display row (stored row H - 1).
  img.GradationTopBottom(RGB(200, 0, 100), RGB(0, 100, 50), 0.5);
  // Rows of 3 pixels take 12 bytes, so offset 12 is stored row 1, which takes the near colour.
  // Stored row 0 has t = 1, len 1 and weights 0.5 and 0, so d truncates to 0; because 2t > len, it
  // takes the far colour's red 200.
  EXPECT_EQ(img.pixels[12 + 2], 0);
  EXPECT_EQ(img.pixels[12 + 1], 100);
  EXPECT_EQ(img.pixels[2], 200);

  // Black pixels stay black on a black base, white stay white on a white base.
  CQvImage dark;
  MakeImage(dark, 5, 5, 1);
  enginetest::FillBaseColor(dark, 0, 0, 0);
  dark.GradationCircle(RGB(10, 250, 30), RGB(255, 1, 2), 2, 2, 0.7);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(dark.pixels[i], 0);
  enginetest::FillBaseColor(dark, 255, 255, 255);
  dark.GradationCornerInverse(RGB(10, 250, 30), RGB(255, 1, 2), 2, 2, 0.7);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(dark.pixels[i], 255);

  // Centre circle on 101 x 101: reach 70, the centre takes the centre colour
  // exactly and the corners run past the outer colour to the clamp.
  CQvImage big;
  MakeImage(big, 101, 101, 1);
  enginetest::FillBaseColor(big, 255, 255, 255);
  EXPECT_EQ(gradation::RadialReach(gradation::Radial::Circle, 101, 101, 50, 50), 70);
  // Corner (0, 0) lies 70.7 away, past reach 70, so blue is (5 x 70.7 + 250 x (70 - 70.7)) / 70,
  // about 2.5, which is under 5.
  big.GradationCircle(RGB(5, 5, 5), RGB(50, 150, 250), 50, 50, 1.0);
  const BYTE* centre = big.pixels + 50 * big.Stride() + 50 * 3;
  EXPECT_EQ(centre[0], 250);
  EXPECT_EQ(centre[1], 150);
  EXPECT_EQ(centre[2], 50);
  for (int k = 0; k < 3; ++k) EXPECT_LT(big.pixels[k], 5) << "the corner runs past the outer colour";

  // Corner shape from the bottom-right pixel: equal distances share a colour.
  big.GradationCorner(RGB(0, 0, 0), RGB(255, 255, 255), 100, 0, 1.0);
  // Pixel (100 - d, 0) and pixel (100, d) both lie at larger-axis distance d from the centre (100,
  // 0).
  for (int d = 0; d < 100; d += 9)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(big.pixels[(100 - d) * 3 + k], big.pixels[d * big.Stride() + 100 * 3 + k]) << d;
}

// Where the documented divisor is 0 the pixel takes the colour at its end of
// the gradation; elsewhere nothing changes.
TEST(Gradations, ZeroDivisorsTakeTheColourAtTheirEnd) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 4, 3, 2);
  enginetest::FillBaseColor(img, 255, 255, 255);
  const COLORREF end = RGB(10, 20, 30), start = RGB(200, 150, 100);
  // Bias 0 makes ws zero, so d = t. Column 0 has d = 0 and takes the start colour, and every other
  // column divides exactly to the end colour.
  img.GradationLeftRight(end, start, 0.0);
  EXPECT_EQ(img.pixels[0], 100) << "column 0 at bias 0 takes the start colour";
  EXPECT_EQ(img.pixels[2], 200);
  EXPECT_EQ(img.pixels[3 * 3 + 2], 10) << "the rest is the end colour";
  // Bias 1 makes we zero, so d = 3 - t. Column 3 has d = 0 and, since 2 x 3 > 3, takes the end
  // colour; column 2 has d = 1 and takes the start colour.
  img.GradationLeftRight(end, start, 1.0);
  EXPECT_EQ(img.pixels[3 * 3 + 2], 10) << "column W - 1 at bias 1 takes the end colour";
  EXPECT_EQ(img.pixels[2 * 3 + 2], 200);
  // A single pixel: straight axes of length 0 and radial reach 0 keep the
  // start (centre) colour.
  CQvImage one;
  MakeImage(one, 1, 1, 2);
  enginetest::FillBaseColor(one, 255, 255, 255);
  for (const Op& op : kOps) {
    if (op.white) continue;
    // On one pixel the straight length and the radial reach are both 0, so every black shape lands
    // on its near colour.
    Apply(one, op, end, start, 0, 0, 0.5);
    EXPECT_EQ(one.pixels[2], 200) << int(op.shape);
    EXPECT_EQ(one.pixels[0], 100) << int(op.shape);
  }
}

}  // namespace
