// The colour adjustment previews: balance, cyan/magenta/yellow, average
// colour and gamma give the image operations' bytes; the hue, saturation
// and luminance rule follows its own reference, pi = 3.141592654 included.
#include "effects/previews/ColorAdjustPreviews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;

// The over layer an operation wrote, shown through pixels for OnEngine.
void OverIntoPixels(CQvImage& img) { std::memcpy(img.pixels, img.overPixels, static_cast<size_t>(img.LayerBytes())); }

// Balance and gamma compare directly. The CMY and average operations write the over layer, so
// OverIntoPixels copies it into pixels, where OnEngine reads the result.
TEST(ColorAdjustPreviews, OffsetsAndGammaMatchTheOperations) {
  const preview::Region region = RandomRegion(41, 19, 11);
  struct Triple {
    int a, b, c;
  };
  for (const Triple t : {Triple{0, 0, 0}, Triple{255, -255, 17}, Triple{-40, 3, 120}}) {
    EXPECT_TRUE(Same(OnEngine(region, [&](CQvImage& img) { img.ChangeRGB(t.a, t.b, t.c); }),
                     preview::ColorBalance(region, t.a, t.b, t.c)));
  }
  for (const Triple t : {Triple{100, -100, 0}, Triple{-33, 57, 12}, Triple{20, 20, 20}}) {
    EXPECT_TRUE(Same(OnEngine(region,
                              [&](CQvImage& img) {
                                img.ChangeCMYToOver(t.a, t.b, t.c);
                                OverIntoPixels(img);
                              }),
                     preview::CmyAdjust(region, t.a, t.b, t.c)));
  }
  for (const Triple t : {Triple{5, 10, 50}, Triple{13, 27, 9}}) {
    // The preview takes gammas in tenths: 5, 10, 50 are the engine's 0.5, 1.0, 5.0.
    EXPECT_TRUE(Same(OnEngine(region, [&](CQvImage& img) { img.CorrectGamma(t.a * 0.1, t.b * 0.1, t.c * 0.1); }),
                     preview::Gamma(region, t.a, t.b, t.c)));
  }
  // The average colour: the operation takes the mean of its whole base layer,
  // here the region itself.
  long long sum[3] = {0, 0, 0};
  // Bytes are interleaved blue, green, red, so i % 3 picks the channel sum.
  for (size_t i = 0; i < region.bgr.size(); ++i) sum[i % 3] += region.bgr[i];
  // The product is widened before multiplying. Integer division truncates the mean, so a sum of
  // 1000 over 3 pixels gives 333.
  const long long count = static_cast<long long>(region.width) * region.height;
  MeanColor mean;
  mean.blue = sum[0] / count;
  mean.green = sum[1] / count;
  mean.red = sum[2] / count;
  for (const Triple t : {Triple{128, 128, 128}, Triple{0, 255, 30}}) {
    EXPECT_TRUE(Same(OnEngine(region,
                              [&](CQvImage& img) {
                                img.ColorAverageToOver(static_cast<BYTE>(t.a), static_cast<BYTE>(t.b),
                                                       static_cast<BYTE>(t.c));
                                OverIntoPixels(img);
                              }),
                     preview::AverageColor(region, mean, t.a, t.b, t.c)));
  }
  // Sliders on the mean leave the region as it is.
  EXPECT_TRUE(Same(region, preview::AverageColor(region, mean, static_cast<int>(mean.red),
                                                 static_cast<int>(mean.green), static_cast<int>(mean.blue))));
}

TEST(ColorAdjustPreviews, WorkedBalanceCmyAndGammaCases) {
  const preview::Region region = RandomRegion(16, 16, 5);
  // Zero offsets must return the region byte for byte.
  EXPECT_TRUE(Same(region, preview::ColorBalance(region, 0, 0, 0)));
  // Red 255 saturates the red byte (index 2) on every pixel and leaves blue unchanged.
  const preview::Region red = preview::ColorBalance(region, 255, 0, 0);
  const preview::Region lower = preview::CmyAdjust(region, 30, 30, 30);
  for (size_t i = 0; i < region.bgr.size(); i += 3) {
    EXPECT_EQ(red.bgr[i + 2], 255);
    EXPECT_EQ(red.bgr[i], region.bgr[i]);
    // c = m = y = v lowers every channel by v.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(lower.bgr[i + c], std::max(region.bgr[i + c] - 30, 0));
  }
  // 0 and 255 map to 0 and 1, which any power leaves fixed, so no gamma may move them.
  preview::Region ends(2, 1);
  ends.bgr = {0, 0, 0, 255, 255, 255};
  for (int d : {5, 7, 10, 33, 50}) EXPECT_TRUE(Same(ends, preview::Gamma(ends, d, d, d))) << d;
}

// The rule of modes 3, 6 and 7 as written, one pixel at a time.
void HslReference(const BYTE* in, BYTE* out, int d1, int d2, int d3) {
  const double R = in[2], G = in[1], B = in[0];
  // The luminance is summed red first plus the luminance offset, then clamped to 0..255.
  double L = ((0.3 * R + 0.59 * G) + 0.11 * B) + d3;
  L = L < 0 ? 0 : L > 255 ? 255 : L;
  // V and U are two colour-difference axes. S is their length and atan2 gives the hue angle.
  const double V = 0.7 * R - 0.59 * G - 0.11 * B;
  const double U = 0.89 * B - (0.3 * R + 0.59 * G);
  const double S = std::sqrt(U * U + V * V);
  double S2 = 0;
  // S2 stays 0 when S + d2 is not positive (S 40 with d2 -255), and is capped at 255.
  if (S + d2 > 0) S2 = std::min(S + d2, 255.0);
  const double t = std::atan2(V, U) * 180 / 3.141592654;
  double h = d1 + t;
  // A single wrap brings the hue back into 0..360, since t lies within -180..180 and d1 within
  // -180..180 in these cases.
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
  // Multiplying by 0.00555... divides by 180, turning degrees into radians with the same truncated
  // pi.
  const double a = h * 3.141592654 * 0.005555555555555556;
  // Clamps to 0..255, then truncates through int.
  auto limit = [](double v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v)); };
  out[2] = limit(L + S2 * std::sin(a));
  out[1] = limit(L + S2 * (-0.3 * std::sin(a) - 0.11 * std::cos(a)) * 1.6949152542372883);
  out[0] = limit(L + S2 * std::cos(a));
}

TEST(ColorAdjustPreviews, HueSaturationLuminanceFollowsItsOwnRule) {
  const preview::Region region = RandomRegion(64, 32, 21);
  struct Triple {
    int hue, sat, lum;
  };
  // The triples reach both ends of every slider as well as single-slider moves.
  for (const Triple t : {Triple{0, 0, 0}, Triple{-180, 255, -255}, Triple{180, -255, 255}, Triple{37, -12, 50},
                         Triple{0, 0, -50}, Triple{0, 25, 0}}) {
    const preview::Region out = preview::HueSaturationLuminance(region, t.hue, t.sat, t.lum);
    preview::Region expected(region.width, region.height);
    // The loop steps one pixel (3 bytes) at a time, the reference writing each into expected.
    for (size_t i = 0; i < region.bgr.size(); i += 3)
      HslReference(region.bgr.data() + i, expected.bgr.data() + i, t.hue, t.sat, t.lum);
    EXPECT_TRUE(Same(expected, out)) << t.hue << " " << t.sat << " " << t.lum;
  }
}

}  // namespace
