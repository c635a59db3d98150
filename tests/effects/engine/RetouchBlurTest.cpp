/*
 * Checks the whole-picture retouch filters against plain Gaussian sums. A row blur of the base is
 * stored as bytes and left in basePixels, then a column blur of those bytes goes into pixels. The
 * tests pin the window's reach, weights and truncated sums with worked numbers. They check the
 * detail filter as an unsharp mask whose per-channel means are shifted back to the originals. They
 * also cover an edge overshoot, a black picture, a cancel partway through the columns, and a
 * deviation of zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/engine/GaussianWindow.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/GaussianReference.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::PlainGaussian;
using enginetest::SameLayer;
using enginetest::StoreByte;

namespace {

// Row blur of the base, as bytes: the base after either operation, which
// takes the padding of pixels with the whole-layer copy.
Layer RowBlurred(const CQvImage& img, const PlainGaussian& g) {
  const Layer base(img, img.basePixels);
  // Starting from the pixels layer gives rows the same bytes as pixels wherever the loop does not
  // write.
  Layer rows(img, img.pixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) rows.at(x, y, c) = StoreByte(g.At(base, x, y, c, true));
  return rows;
}

// Averages each channel over width × height visible pixels only, skipping the stride padding.
void ExpectMeans(const CQvImage& img, const BYTE* layer, const double expected[3], double slack) {
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) sum += layer[y * img.Stride() + x * 3 + c];
    EXPECT_NEAR(sum / (img.width * img.height), expected[c], slack) << "channel " << c;
  }
}

// Includes 1 × 1, single rows and columns, and sizes narrower than the window, so the sums get
// clipped at both edges.
const enginetest::Size kBlurSizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {5, 2}, {7, 3},
                                       {4, 5}, {13, 11}, {150, 6}, {9, 70}};

}  // namespace

// Weights are unnormalised exp(−j²/2σ²) with Weight(0) = 1. For σ = 3, Weight(1) = exp(−1/18) ≈
// 0.9460, and the reach is 3σ = 9, where exp(−4.5) ≈ 0.01111. The centred sum over j = −9..9 is
// 7.5089. At position 0 only j = 0..9 fall inside the picture, giving (7.5089 + 1) / 2 = 4.2544.
TEST(GaussianWindow, ReachWeightsAndSums) {
  engine::GaussianWindow three(3);
  EXPECT_EQ(three.Reach(), 9);
  EXPECT_EQ(three.Weight(0), 1.0);
  EXPECT_NEAR(three.Weight(1), 0.9460, 5e-5);
  EXPECT_NEAR(three.Weight(-9), 0.01111, 5e-6);
  EXPECT_NEAR(three.WeightSum(50, 100), 7.5089, 5e-5);
  EXPECT_NEAR(three.WeightSum(0, 100), 4.2544, 5e-5);  // only j = 0 .. 9 inside
  EXPECT_NEAR(engine::GaussianWindow(5).WeightSum(50, 100), 12.5093, 5e-5);
  engine::GaussianWindow thirty(30);
  EXPECT_EQ(thirty.Reach(), 90);
  // At 100 in a length of 200 the whole reach of 90 fits, so the sum is the full truncated window,
  // just under 30√(2π).
  EXPECT_NEAR(thirty.WeightSum(100, 200), 75.0068, 5e-5);
}

TEST(RetouchBlur, MatchesThePlainSeparableSums) {
  ui::TestHost host;
  for (const auto& size : kBlurSizes)
    for (double sigma : {0.5, 1.0, 2.5, 3.0}) {
      CQvImage img;
      MakeImage(img, size.width, size.height, size.width * 3u + size.height);
      const PlainGaussian g(sigma);
      const Layer rows = RowBlurred(img, g);
      Layer ref = rows;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
          for (int c = 0; c < 3; ++c) ref.at(x, y, c) = StoreByte(g.At(rows, x, y, c, false));
      // The column sums read the rounded row bytes, not unrounded values, so ref does too.
      EXPECT_TRUE(img.RetouchBlur(sigma));
      ASSERT_TRUE(SameLayer(ref, img.pixels)) << "sigma " << sigma;
      ASSERT_TRUE(SameLayer(rows, img.basePixels)) << "base, sigma " << sigma;
    }
  EXPECT_TRUE(host.messages.empty());
}

TEST(RetouchDetail, MatchesTheUnsharpMaskWithMeansKept) {
  ui::TestHost host;
  for (const auto& size : kBlurSizes)
    for (double sigma : {1.0, 2.5})
      for (float amount : {0.1f, 0.5f, 1.0f}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, size.width * 5u + size.height + 1);
        const PlainGaussian g(sigma);
        const Layer reference(img, img.basePixels);
        const Layer rows = RowBlurred(img, g);
        Layer ref = rows;
        double oldSum[3] = {0, 0, 0}, newSum[3] = {0, 0, 0};
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) {
              oldSum[c] += reference.at(x, y, c);
              const double b = g.At(rows, x, y, c, false);
              // Sharpened value = (1 + a)·original − a·blur, stored as a byte. For example, with a
              // = 0.5, original 100 and blur 80: 150 − 40 = 110.
              ref.at(x, y, c) = StoreByte((1 + static_cast<double>(amount)) * reference.at(x, y, c) -
                                          static_cast<double>(amount) * b);
              newSum[c] += ref.at(x, y, c);
            }
        const double count = static_cast<double>(img.width) * img.height;
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c)
              ref.at(x, y, c) = StoreByte(ref.at(x, y, c) - (newSum[c] / count - oldSum[c] / count));
        EXPECT_TRUE(img.RetouchDetail(sigma, amount));
        ASSERT_TRUE(SameLayer(ref, img.pixels)) << "sigma " << sigma << " amount " << amount;
        ASSERT_TRUE(SameLayer(rows, img.basePixels));
      }
}

TEST(RetouchDetail, OvershootsASharpEdgeAndKeepsTheMeans) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 40, 6, 2);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) img.basePixels[y * img.Stride() + x * 3 + c] = x < 20 ? 50 : 200;
  // Half the columns are 50 and half 200, so every channel's mean is 125.
  const double means[3] = {125, 125, 125};
  EXPECT_TRUE(img.RetouchDetail(5, 1.0f));
  int darkest = 255, brightest = 0;
  for (int x = 0; x < img.width; ++x) {
    darkest = std::min<int>(darkest, img.pixels[x * 3]);
    brightest = std::max<int>(brightest, img.pixels[x * 3]);
  }
  EXPECT_LT(darkest, 50);
  EXPECT_GT(brightest, 200);
  ExpectMeans(img, img.pixels, means, 1.0);

  CQvImage black;
  MakeImage(black, 12, 9, 3);
  enginetest::FillBaseColor(black, 0, 0, 0);
  EXPECT_TRUE(black.RetouchDetail(5, 0.5f));
  const double zero[3] = {0, 0, 0};
  // All zeros blur to zero, sharpen to zero and need no mean shift, so the slack is 0.
  ExpectMeans(black, black.pixels, zero, 0);
  EXPECT_TRUE(black.RetouchBlur(3));
  ExpectMeans(black, black.pixels, zero, 0);
}

TEST(RetouchBlur, CancelInTheColumnPassLeavesColumnsDoneAndTheRowBlurInBase) {
  CQvImage full;
  MakeImage(full, 100, 7, 9);
  const PlainGaussian g(2);
  {
    ui::TestHost uncancelled;
    // Runs in its own scope with its own host, so it is never cancelled and full.pixels holds the
    // complete blur.
    full.RetouchBlur(2);
  }
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 100, 7, 9);
  const Layer rows = RowBlurred(img, g);
  // Seven row frames, then the frame of column 70 finds the flag cleared.
  host.clearProcessingAfterPumps = 7 + 71;
  EXPECT_FALSE(img.RetouchBlur(2));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  EXPECT_TRUE(SameLayer(rows, img.basePixels));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) {
        const long long at = y * img.Stride() + x * 3 + c;
        ASSERT_EQ(img.pixels[at], x < 70 ? full.pixels[at] : rows.at(x, y, c)) << x << ", " << y;
      }
}

TEST(RetouchBlur, ADeviationOfZeroLeavesThePicture) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 9, 6, 4);
  // Bytes outside the visible pixels are expected to keep the pixels layer's contents. Visible
  // pixels must equal the base exactly.
  Layer expected(img, img.pixels);
  const Layer base(img, img.basePixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) expected.at(x, y, c) = base.at(x, y, c);
  EXPECT_TRUE(img.RetouchBlur(0));
  EXPECT_TRUE(SameLayer(expected, img.pixels));
}
