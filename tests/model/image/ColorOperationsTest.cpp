/*
 * Checks the colour operations of `CQvImage` against hand-worked numbers and a step-by-step
 * reference. Some operations write `pixels` from `basePixels`, some write `overPixels` from the
 * base, and others change `overPixels` in place. The `TestHost` records the progress position, the
 * wait-cursor depth and the message boxes, so the tests can check how far each operation advanced
 * and what it reported. One group of tests checks what each over-layer operation does when there
 * is no over layer, and another checks a zero-sized image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"

namespace {

// An image of one row whose base holds the given pixels (blue, green, red).
std::unique_ptr<CQvImage> Row(std::initializer_list<std::array<BYTE, 3>> bgr) {
  // The image is filled with black, then `memcpy` overwrites each pixel's three bytes in the base.
  // On a single row, pixel x starts at byte 3x.
  auto img = std::make_unique<CQvImage>(static_cast<int>(bgr.size()), 1, 0, 0, 0);
  int x = 0;
  for (const auto& p : bgr) std::memcpy(img->basePixels + 3 * x++, p.data(), 3);
  return img;
}

std::array<BYTE, 3> At(const BYTE* layer, int x) { return {layer[3 * x], layer[3 * x + 1], layer[3 * x + 2]}; }

using Px = std::array<BYTE, 3>;

// The hue, saturation and brightness change spelt out step by step.
Px ReferenceHSB(Px in, int hue, int sat, int bri) {
  // The reference maps (r, g, b) to luma plus two colour differences. It turns the differences
  // into a hue angle and a length, shifts each of the three parts, and maps back. Green is solved
  // from the luma weights: 1.6949… is 1/0.59.
  const double r = in[2], g = in[1], b = in[0];
  const double y = 0.3 * r + 0.59 * g + 0.11 * b;
  const double cr = 0.7 * r - 0.59 * g - 0.11 * b;
  const double cb = 0.89 * b - 0.3 * r - 0.59 * g;
  double l = std::min(255.0, std::max(0.0, y + bri));
  double s = std::sqrt(cr * cr + cb * cb) + sat;
  s = s <= 0 ? 0 : s > 255 ? 255 : s;
  // The hue is wrapped only once. The input `atan2` lies within ±180 and the shift within ±180, so
  // one wrap is enough.
  double h = std::atan2(cr, cb) * 180.0 / 3.14159265358979 + hue;
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
  // Multiplying by pi and by 1/180 turns degrees back into radians.
  const double a = h * 3.14159265358979 * 0.005555555555555556;
  // Values are clamped to 0–255 first, then truncated toward zero.
  auto byte = [](double v) { return static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v)); };
  return {byte(l + s * std::cos(a)), byte(l + s * (-0.3 * std::sin(a) - 0.11 * std::cos(a)) * 1.6949152542372883),
          byte(l + s * std::sin(a))};
}

}  // namespace

TEST(ColorOperations, OffsetsClampPerChannel) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  auto img = Row({{100, 5, 250}, {0, 255, 128}});
  // Pixel 0 (b100, g5, r250) becomes blue 120, green 0 and red 255. Pixel 1 becomes 20, 245 and
  // 138.
  img->ChangeRGB(10, -10, 20);  // red, green, blue
  EXPECT_EQ(At(img->pixels, 0), (Px{120, 0, 255}));
  EXPECT_EQ(At(img->pixels, 1), (Px{20, 245, 138}));
  // Progress moves one step per row. This row gives 1, the 2-row image gives 3 and the 4-row image
  // gives 7.
  EXPECT_EQ(host.GetProgressPos(), 1);

  CQvImage white(3, 2, 255, 255, 255);
  white.ChangeBrightness(-100);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(white.pixels[i], 155);
  EXPECT_EQ(host.GetProgressPos(), 3);

  CQvImage fill(3, 4, 0, 0, 0);
  fill.FillPixels(255, 0, 0);
  // The arguments are red, green and blue, so the stored bytes read b0, g0, r255, checked at pixel
  // 2 of row 1.
  EXPECT_EQ(At(fill.pixels + 3 * fill.Stride(), 2), (Px{0, 0, 255}));
  EXPECT_EQ(host.GetProgressPos(), 7);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST(ColorOperations, HueSaturationBrightness) {
  ui::TestHost host;
  auto img = Row({{0, 0, 255}, {0, 0, 0}, {255, 255, 255}, {17, 200, 90}, {250, 3, 128}, {60, 60, 61}});
  // Worked example for pure red with brightness +255: luma 76.5 clamps to 255, and the chroma is
  // (178.5, -76.5). Blue is 255 - 76.5 = 178.5, truncated to 178. Green is 255 + (-53.55 +
  // 8.415)/0.59 = 178.5, truncated to 178. Red clamps to 255.
  img->ChangeHSB(0, 0, 255);
  EXPECT_EQ(At(img->pixels, 0), (Px{178, 178, 255}));

  // With no change, black and white come back exact. Every other byte ends at most 1 below its
  // base byte, because of the truncation.
  img->ChangeHSB(0, 0, 0);
  EXPECT_EQ(At(img->pixels, 1), (Px{0, 0, 0}));
  EXPECT_EQ(At(img->pixels, 2), (Px{255, 255, 255}));
  for (int i = 0; i < 18; ++i) {
    EXPECT_LE(img->pixels[i], img->basePixels[i]);
    EXPECT_GE(img->pixels[i] + 1, img->basePixels[i]);
  }
  const int params[][3] = {{100, 50, 30}, {-180, -255, -255}, {180, 255, 255}, {-37, 12, -90}};
  for (const auto& p : params) {
    img->ChangeHSB(p[0], p[1], p[2]);
    // `BaseToOver` gives the in-place `ChangeOverHSB` the same bytes that `ChangeHSB` reads, so
    // both results must equal the reference.
    img->BaseToOver();
    img->ChangeOverHSB(p[0], p[1], p[2]);
    for (int x = 0; x < 6; ++x) {
      const Px expected = ReferenceHSB(At(img->basePixels, x), p[0], p[1], p[2]);
      EXPECT_EQ(At(img->pixels, x), expected) << "pixel " << x << " hue " << p[0];
      EXPECT_EQ(At(img->overPixels, x), expected) << "pixel " << x << " hue " << p[0];
    }
  }
  EXPECT_EQ(img->overChanged, 1);
}

TEST(ColorOperations, OverLayerFromTheBase) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  auto img = Row({{100, 100, 100}});
  img->ChangeCMYToOver(10, 0, 0);
  // Cyan 10 lowers red by 30 and raises green and blue by 10 each. `ChangeOverCyan(20)` below
  // follows the same pattern: red falls by 60 and the others rise by 20.
  EXPECT_EQ(At(img->overPixels, 0), (Px{110, 110, 70}));
  EXPECT_EQ(img->overChanged, 1);
  // Writing the over layer from the base leaves progress at 0.
  EXPECT_EQ(host.GetProgressPos(), 0);

  // Target equal to the mean copies the base.
  auto varied = Row({{10, 20, 30}, {30, 40, 51}});  // means: blue 20, green 30, red 40
  varied->ColorAverageToOver(40, 30, 20);
  EXPECT_EQ(At(varied->overPixels, 0), (Px{10, 20, 30}));
  EXPECT_EQ(At(varied->overPixels, 1), (Px{30, 40, 51}));
  // Red gives 30 + 215 = 245 and 51 + 215, clamped to 255. Green gives 20 - 30, clamped to 0, and
  // 10. Blue gives 118 and 138.
  varied->ColorAverageToOver(255, 0, 128);  // red +215, green -30, blue +108
  EXPECT_EQ(At(varied->overPixels, 0), (Px{118, 0, 245}));
  EXPECT_EQ(At(varied->overPixels, 1), (Px{138, 10, 255}));

  // The over layer's own mean (blue 128, green 5, red 250 after the clamps).
  varied->ColorOverAverage(40, 30, 20);
  // Target red 20 against mean 250 is -230, giving 15 and 25. Green 30 - 5 is +25. Blue 40 - 128
  // is -88, giving 30 and 50. Note that the arguments are red, green, blue: 40, 30, 20.
  EXPECT_EQ(At(varied->overPixels, 0), (Px{10, 25, 35}));
  EXPECT_EQ(At(varied->overPixels, 1), (Px{30, 35, 45}));
}

TEST(ColorOperations, OverLayerInPlace) {
  ui::TestHost host;
  auto img = Row({{100, 100, 100}, {0, 250, 7}});
  img->BaseToOver();
  img->ChangeOverCMY(0, 0, 200);
  // Yellow 200 sends blue to 100 - 600, clamped to 0, and green and red to 300, clamped to 255.
  EXPECT_EQ(At(img->overPixels, 0), (Px{0, 255, 255}));
  img->BaseToOver();
  img->ChangeOverRGB(100, 50, 200);
  // Starting from b0, g250, r7: blue 0 + 200 = 200, green 250 + 50 is clamped to 255, red 7 + 100
  // = 107.
  EXPECT_EQ(At(img->overPixels, 1), (Px{200, 255, 107}));
  img->BaseToOver();
  img->ChangeOverCyan(20);
  EXPECT_EQ(At(img->overPixels, 0), (Px{120, 120, 40}));
  img->ChangeOverMagenta(-5);
  EXPECT_EQ(At(img->overPixels, 0), (Px{115, 135, 35}));
  img->ChangeOverYellow(1);
  // Yellow 1 takes 3 from blue and adds 1 to green and 1 to red.
  EXPECT_EQ(At(img->overPixels, 0), (Px{112, 136, 36}));
  EXPECT_TRUE(host.messages.empty());
}

TEST(ColorOperations, MissingOverLayerMessages) {
  ui::TestHost host;
  auto img = Row({{1, 2, 3}});
  const std::string rgb = "void CQvImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。";
  // The first two calls together raise the four messages that name `ChangeOverRGB`.
  img->ChangeOverRGB(1, 2, 3);
  img->ChangeOverCMY(0, 0, 200);
  img->ChangeOverHSB(100, 50, 30);
  img->ColorOverAverage(100, 200, 250);
  ASSERT_EQ(host.messages.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(host.messages[i].text, rgb);
  EXPECT_EQ(host.messages[4].text,
            "void CQvImage::ChangeOverHSB(short hue, short sat, short bri) overPixelsが存在しません。");
  EXPECT_EQ(host.messages[5].text,
            "void CQvImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue) overPixelsが存在しません。");
  EXPECT_EQ(host.messages[0].type, ui::MB_OK);
  // A call without an over layer creates no layer and leaves `overChanged` at 0.
  EXPECT_EQ(img->overPixels, nullptr);
  EXPECT_EQ(img->overChanged, 0);
}

TEST(ColorOperations, EmptyImageHasNoMean) {
  ui::TestHost host;
  CQvImage empty(0, 0, 0, 0, 0);
  // A zero-sized image has no mean, so no over layer is made. Even after `BaseToOver`,
  // `ColorOverAverage` marks nothing as changed, and `meanRed` stays 0.
  empty.ColorAverageToOver(1, 2, 3);
  EXPECT_EQ(empty.overPixels, nullptr);
  empty.BaseToOver();
  empty.ColorOverAverage(1, 2, 3);
  EXPECT_EQ(empty.overChanged, 0);
  empty.EnsurePixels();
  empty.ComputeMeanColor();
  EXPECT_EQ(empty.meanRed, 0.0);
}
