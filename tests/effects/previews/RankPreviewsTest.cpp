#include "effects/previews/RankPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/ByteRule.h"

#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;
using previewtest::Size;

const Size kSizes[] = {{29, 23}, {6, 31}, {2, 2}, {1, 5}};

TEST(RankPreviews, BrightnessExtremesAreTheEngineOnTheRegion) {
  for (const Size& size : kSizes)
    for (int radius : {1, 3, 20})
      for (int shape = 0; shape <= 8; ++shape)
        for (bool maximum : {true, false}) {
          const preview::Region src = RandomRegion(size.width, size.height, radius * 13u + shape);
          const preview::Region full = OnEngine(src, [&](CQvImage& img) {
            maximum ? img.BrightnessMax(radius, shape) : img.BrightnessMin(radius, shape);
          });
          EXPECT_TRUE(Same(full, preview::BrightnessExtremes(src, radius, shape, maximum)))
              << size.width << " x " << size.height << " radius " << radius << " shape " << shape;
        }
  const preview::Region src = RandomRegion(5, 5, 1u);
  EXPECT_TRUE(Same(src, preview::BrightnessExtremes(src, 2, 9, true)));
}

// The diagonal rising to the right, on screen: the top-left and bottom-right
// pixels find no neighbour on it inside the region; the bottom-left pixel
// sees the half-diagonal that rises into the region.
TEST(RankPreviews, RisingDiagonalIsClippedAtTheRegion) {
  const preview::Region src = RandomRegion(6, 6, 8u);
  const preview::Region shown = preview::BrightnessExtremes(src, 3, 5, true);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(shown.At(0, 0)[c], src.At(0, 0)[c]);
    EXPECT_EQ(shown.At(5, 5)[c], src.At(5, 5)[c]);
    int best = 0;
    for (int d = 0; d <= 3; ++d) best = std::max<int>(best, src.At(d, 5 - d)[c]);
    EXPECT_EQ(shown.At(0, 5)[c], best);
  }
  // Radius 1: the square takes the corners, the circle does not.
  preview::Region dot(3, 3);
  std::fill(dot.bgr.begin(), dot.bgr.end(), BYTE{0});
  dot.At(0, 0)[1] = 200;
  EXPECT_EQ(preview::BrightnessExtremes(dot, 1, 1, true).At(1, 1)[1], 200);
  EXPECT_EQ(preview::BrightnessExtremes(dot, 1, 0, true).At(1, 1)[1], 0);
}

// The skin preview pulls each byte v towards its window median m by its own
// written rule, m + |v - m| x (v - m) / strength: the operation's form of
// the same pull rounds differently for some bytes (strength 9 shows it).
// The medians come from the noise-removal preview with a threshold every
// pixel exceeds, which the next test ties to the operation.
TEST(RankPreviews, SkinPreviewPullsToTheMedianByItsOwnRule) {
  bool differsFromOperation = false;
  for (const Size& size : kSizes)
    for (int radius : {1, 3, 13}) {
      const preview::Region src = RandomRegion(size.width, size.height, radius * 5u + size.width);
      const preview::Region medians = preview::RetouchNoiseRemoval(src, radius, -1);
      for (int strength : {1, 9, 128, 255}) {
        const preview::Region shown = preview::RetouchMedian(src, radius, strength);
        preview::Region expected(src.width, src.height);
        for (size_t i = 0; i < src.bgr.size(); ++i) {
          const int m = medians.bgr[i];
          const int v = src.bgr[i];
          expected.bgr[i] = ByteRule(m + std::abs(v - m) * (v - m) / static_cast<double>(strength));
        }
        EXPECT_TRUE(Same(expected, shown)) << radius << " " << strength;
        const preview::Region full = OnEngine(src, [&](CQvImage& img) { img.RetouchMedian(radius, strength); });
        if (!Same(full, shown)) differsFromOperation = true;
      }
    }
  EXPECT_TRUE(differsFromOperation);
}

TEST(RankPreviews, NoiseRemovalIsTheRetouchFilterOnTheRegion) {
  for (const Size& size : kSizes)
    for (int radius : {1, 3, 13}) {
      const preview::Region src = RandomRegion(size.width, size.height, radius * 5u + size.width);
      for (int threshold : {0, 40, 255}) {
        const preview::Region full =
            OnEngine(src, [&](CQvImage& img) { img.RetouchNoiseRemoval(radius, threshold); });
        EXPECT_TRUE(Same(full, preview::RetouchNoiseRemoval(src, radius, threshold))) << radius << " " << threshold;
      }
      EXPECT_TRUE(Same(src, preview::RetouchNoiseRemoval(src, radius, 255)));
    }
}

}  // namespace
