/*
 * Tests CorrectFocus and ConvolveInverted against reference::KernelSum, the mirrored kernel sum
 * over the base layer, for kernel sizes 1 to 11 with random weights, several amounts and divisors.
 * Further cases fix what the reference cannot show: amount zero gives the base back, flat images
 * keep their grey at every slider step, results clamp to 0 and 255, and a cancel through the test
 * host keeps the rows already written and posts one message. The last case uses images smaller
 * than an 11 by 11 kernel. Progress and messages are read from ui::TestHost.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/FilterReferences.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// The weights add up to 4 * 10 + 4 * 14 + 20 = 116, so with divisor 116 a flat area gives its own
// value as the mean.
const short kSmooth3[9] = {10, 14, 10, 14, 20, 14, 10, 14, 10};  // divisor 116

// A fixed seed gives the same kernel on every run; weights are drawn uniformly from low to high
// inclusive, so -1 and 1 give an edge kernel of -1, 0 and 1 entries.
std::vector<short> RandomKernel(int size, unsigned seed, int low, int high) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> weight(low, high);
  std::vector<short> k(size * size);
  for (short& w : k) w = static_cast<short>(weight(gen));
  return k;
}

}  // namespace

TEST(FocusCorrection, MatchesTheMirroredSumForEveryKernelSize) {
  ui::TestHost host;
  host.SetProgressRange(0, 100000);
  const enginetest::Size sizes[] = {{11, 11}, {12, 13}, {17, 14}, {25, 20}};
  for (const auto& size : sizes)
    for (int k : {1, 3, 5, 7, 9, 11}) {
      // Kernels larger than the image are left out here because the reference's mirroring needs an
      // image at least as large as the kernel; the last test covers smaller images.
      if (k > size.width || k > size.height) continue;
      const std::vector<short> smooth = RandomKernel(k, k, 0, 30);
      // The divisor is the weights' own sum, so the smoothed value is a weighted mean of the
      // mirrored neighbourhood.
      int sum = 0;
      for (short w : smooth) sum += w;
      for (float amount : {0.1f, 1.5f, 4.0f}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, k * 7u + size.width);
        const Layer ref = reference::KernelSum(img, smooth.data(), k, sum, true, amount);
        EXPECT_TRUE(img.CorrectFocus(smooth.data(), k, sum, amount));
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << "size " << k << " amount " << amount;
      }
      const std::vector<short> edge = RandomKernel(k, k + 100, -1, 1);
      for (int divisor : {1, 3}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, k * 5u + size.height);
        const Layer ref = reference::KernelSum(img, edge.data(), k, divisor, false, 0);
        const int before = host.GetProgressPos();
        img.ConvolveInverted(edge.data(), k, divisor);
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << "inverted size " << k;
        // ConvolveInverted must advance progress once per row that has a full kernel above and
        // below it: height 13 with size 5 gives 13 - 4 = 9 steps.
        EXPECT_EQ(host.GetProgressPos() - before, size.height - (k - 1));
      }
    }
  EXPECT_TRUE(host.messages.empty());
}

TEST(FocusCorrection, AmountZeroCopiesAndUniformImagesStayUnchanged) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 9, 7, 3);
  Layer copy(img, img.basePixels);
  // With amount 0 the blend is (1 + 0) * base - 0 * mean, so every pixel must equal the base
  // value.
  ASSERT_TRUE(img.CorrectFocus(kSmooth3, 3, 116, 0.0f));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(img.pixels[y * img.Stride() + x * 3 + c], copy.at(x, y, c));

  // Every grey value and every slider amount: a single-precision blend would
  // turn some of these into value - 1.
  for (int slider = 1; slider <= 40; ++slider)
    for (int v = 0; v < 256; v += 1) {
      CQvImage flat(3, 3, static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v));
      // slider * 0.1 is computed in double and narrowed to float, so slider 3 passes 0.3f; on a
      // flat image the mean equals v, and (1 + a) * v - a * v must come out as exactly v.
      flat.CorrectFocus(kSmooth3, 3, 116, static_cast<float>(slider * 0.1));
      ASSERT_EQ(flat.pixels[0], v) << "slider " << slider;
      ASSERT_EQ(flat.pixels[4 * 3 + 2], v) << "slider " << slider;
    }
}

TEST(FocusCorrection, ClampsAndTurnsOverAsDocumented) {
  ui::TestHost host;
  // Sum -40 gives white; sum 300 with divisor 1 gives black.
  short one[9] = {0, 0, 0, 0, -1, 0, 0, 0, 0};
  CQvImage a(3, 3, 40, 40, 40);
  // Centre weight -1 on 40 with divisor 1 gives a sum of -40, and 255 - (-40) = 295 clamps to 255.
  a.ConvolveInverted(one, 3, 1);
  EXPECT_EQ(a.pixels[4 * 3], 255);
  one[4] = 2;
  CQvImage b(3, 3, 150, 150, 150);
  // Centre weight 2 on 150 gives 300, and 255 - 300 = -45 clamps to 0.
  b.ConvolveInverted(one, 3, 1);
  EXPECT_EQ(b.pixels[4 * 3], 0);
  // A zero-sum edge kernel on a uniform image gives white everywhere.
  const short edge[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
  CQvImage c(6, 5, 90, 10, 200);
  // Each kernel row adds -v + v, so every channel's sum is 0 and 255 - 0 = 255; the mirrored
  // border reads the same uniform values.
  c.ConvolveInverted(edge, 3, 1);
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < 18; ++i) EXPECT_EQ(c.pixels[y * c.Stride() + i], 255);
}

TEST(FocusCorrection, CancelKeepsEarlierRowsAndReportsOnce) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 12, 10, 21);
  const Layer ref = reference::KernelSum(img, kSmooth3, 3, 116, true, 2.0f);
  const Layer before(img, img.pixels);
  host.clearProcessingAfterPumps = 4;  // rows 1, 2 and 3 run; the pump before row 4 cancels
  EXPECT_FALSE(img.CorrectFocus(kSmooth3, 3, 116, 2.0f));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      for (int c = 0; c < 3; ++c) {
        // Only rows 1 to 3 were written, and only their columns 1 to 10, which have a full 3 by 3
        // neighbourhood on a width of 12; every other byte keeps what pixels held before the call.
        const bool done = y >= 1 && y <= 3 && x >= 1 && x <= 10;
        EXPECT_EQ(img.pixels[y * img.Stride() + x * 3 + c], done ? ref.at(x, y, c) : before.at(x, y, c))
            << "x " << x << " y " << y;
      }
  // After the cancel the test expects progress back at 0 and no wait cursor begun.
  EXPECT_EQ(host.GetProgressPos(), 0);
  EXPECT_EQ(host.waitCursorBegins, 0);

  // Without interior rows the flag is never tested.
  CQvImage low;
  MakeImage(low, 12, 2, 22);
  host.processing = false;
  // With height 2 no row has neighbours above and below, so the call still returns true while
  // processing is false and the message count stays at 1.
  EXPECT_TRUE(low.CorrectFocus(kSmooth3, 3, 116, 1.0f));
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST(FocusCorrection, ImagesSmallerThanTheKernelReadOnlyTheirOwnPixels) {
  ui::TestHost host;
  std::vector<short> kernel(121, 1);
  for (const auto& size : enginetest::kSizes) {
    // Uniform pixels, random padding: any read outside the picture would
    // break the uniform result.
    CQvImage img;
    MakeImage(img, size.width, size.height, 9);
    enginetest::FillBaseColor(img, 60, 120, 180);
    // The all-ones 11 by 11 kernel with divisor 121 is a plain mean; on a uniform base it gives
    // the colour back even at amount 3, since 4 * 60 - 3 * 60 = 60.
    EXPECT_TRUE(img.CorrectFocus(kernel.data(), 11, 121, 3.0f));
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const BYTE* p = img.pixels + y * img.Stride() + x * 3;
        ASSERT_EQ(p[0], 60);
        ASSERT_EQ(p[1], 120);
        ASSERT_EQ(p[2], 180);
      }
  }
}
