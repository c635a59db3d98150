// The tone dialog's previews: brightness, posterization and two-tone give
// the image operations' bytes on the same block; contrast follows its own
// arithmetic and worked numbers.
#include "effects/previews/TonePreviews.h"

#include <gtest/gtest.h>

#include "effects/engine/EngineMath.h"
#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;

// Every byte value in every channel at different phases, and a row of greys.
preview::Region AllLevels() {
  preview::Region r(256, 2);
  for (int x = 0; x < 256; ++x) {
    r.At(x, 0)[0] = static_cast<BYTE>(x);
    r.At(x, 0)[1] = static_cast<BYTE>(x * 7);
    r.At(x, 0)[2] = static_cast<BYTE>(255 - x);
    r.At(x, 1)[0] = r.At(x, 1)[1] = r.At(x, 1)[2] = static_cast<BYTE>(x);
  }
  return r;
}

TEST(TonePreviews, BrightnessPosterizeAndTwoToneMatchTheOperations) {
  const preview::Region region = RandomRegion(37, 23, 3);
  for (int p : {-100, -37, 1, 100}) {
    EXPECT_TRUE(Same(OnEngine(region, [p](CQvImage& img) { img.ChangeBrightness(static_cast<short>(p)); }),
                     preview::Brightness(region, p)))
        << "brightness " << p;
  }
  for (int n : {2, 3, 4, 7, 10}) {
    EXPECT_TRUE(Same(OnEngine(region, [n](CQvImage& img) { img.Posterize(n); }), preview::Posterize(region, n)))
        << "levels " << n;
  }
  for (int t : {0, 77, 128, 255}) {
    EXPECT_TRUE(Same(OnEngine(region, [t](CQvImage& img) { img.TwoTone(t); }), preview::TwoTone(region, t)))
        << "threshold " << t;
  }
}

// The contrast rule as written: the factor 255 / (255 - p - p), then times
// (c - p), in double precision, limited and truncated.
BYTE ContrastReference(int c, int p) {
  const double factor = 255.0 / (255 - p - p);
  const double v = factor * (c - p);
  return v < 0 ? 0 : v > 255 ? 255 : static_cast<BYTE>(static_cast<int>(v));
}

TEST(TonePreviews, ContrastFollowsItsOwnFactor) {
  const preview::Region levels = AllLevels();
  for (int p : {-100, -61, -1, 1, 42, 99, 100}) {
    const preview::Region out = preview::Contrast(levels, p);
    for (size_t i = 0; i < levels.bgr.size(); ++i)
      ASSERT_EQ(out.bgr[i], ContrastReference(levels.bgr[i], p)) << "p " << p << " c " << int(levels.bgr[i]);
  }
  // Worked numbers: p = 100 stretches 100 .. 155 over 0 .. 255, 128 gives
  // trunc(4.636... x 28) = 129; p = -100 maps 0 to 56 and 255 to 198.
  auto one = [](int c, int p) {
    preview::Region r(1, 1);
    r.bgr = {static_cast<BYTE>(c), static_cast<BYTE>(c), static_cast<BYTE>(c)};
    return int(preview::Contrast(r, p).bgr[0]);
  };
  EXPECT_EQ(one(100, 100), 0);
  EXPECT_EQ(one(101, 100), 4);
  EXPECT_EQ(one(155, 100), 255);
  EXPECT_EQ(one(128, 100), 129);
  EXPECT_EQ(one(0, -100), 56);
  EXPECT_EQ(one(255, -100), 198);
  // At 0 the region is left as it is.
  EXPECT_TRUE(preview::Contrast(levels, 0).bgr == levels.bgr);
}

TEST(TonePreviews, WorkedPosterizeTwoToneAndBrightnessNumbers) {
  preview::Region greys(256, 1);
  for (int v = 0; v < 256; ++v) greys.At(v, 0)[0] = greys.At(v, 0)[1] = greys.At(v, 0)[2] = static_cast<BYTE>(v);
  const preview::Region two = preview::Posterize(greys, 2), four = preview::Posterize(greys, 4);
  const preview::Region dark = preview::Brightness(greys, -100);
  const preview::Region tone = preview::TwoTone(greys, 128);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(two.At(v, 0)[1], v < 127 ? 127 : 255) << v;
    EXPECT_EQ(four.At(v, 0)[2], v < 63 ? 63 : v < 126 ? 126 : v < 189 ? 189 : 255) << v;
    EXPECT_EQ(dark.At(v, 0)[0], v <= 100 ? 0 : v - 100) << v;
    // The grey value of a grey pixel is its level (up to the double sum),
    // so the threshold 128 turns 128 itself black.
    EXPECT_EQ(tone.At(v, 0)[0], v > 128 ? 255 : 0) << v;
  }
}

}  // namespace
