/*
 * Tests CQvImage::QuickSortBytes and PaintArt. The sort is run on random, sorted, reversed,
 * three-valued and constant byte runs sitting between guard bytes. PaintArt is checked against a
 * reference that takes, per channel, the given rank of the window from ReferenceRanks, then mixes
 * it with the original byte by their difference. Worked numbers pin that mixing rule. Out-of-range
 * radius or rank must leave the image untouched, and a uniform picture must come back unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/RankReference.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::RefByteRule;
using enginetest::SameLayer;

namespace {

Layer PaintReference(const CQvImage& img, int radius, int rank) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  // f is 1/15. The output is (1 - d/15)·v + d·o/15 with d = |o - v|, so d = 15 gives exactly o,
  // and d above 15 pushes past o, away from v. For o = 120, v = 100: -33.33 + 160 = 126.67, which
  // the worked test expects as 126.
  const double f = 0.06666666666666667;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      BYTE v[3];
      enginetest::ReferenceRanks(base, x, y, radius, rank, v);
      for (int c = 0; c < 3; ++c) {
        const int o = base.at(x, y, c), d = std::abs(o - v[c]);
        out.at(x, y, c) = RefByteRule((1 - d * f) * v[c] + d * o * f);
      }
    }
  return out;
}

}  // namespace

TEST(QuickSortBytes, SortsRunsInPlaceAndTouchesNothingElse) {
  std::mt19937 gen(7);
  std::vector<std::vector<BYTE>> runs;
  // The lengths run from the smallest that needs sorting up to 40000, so small and large runs are
  // both exercised.
  for (int n : {2, 3, 5, 16, 49, 200, 729, 40000}) {
    std::vector<BYTE> run(static_cast<std::size_t>(n));
    for (BYTE& b : run) b = static_cast<BYTE>(gen());
    runs.push_back(run);
    std::sort(run.begin(), run.end());
    runs.push_back(run);
    std::reverse(run.begin(), run.end());
    runs.push_back(run);
    // Bytes drawn from 0 .. 2 only give long runs of equal values, alongside the all-255 run
    // pushed next.
    for (BYTE& b : run) b = static_cast<BYTE>(gen() % 3);  // long runs of equal bytes
    runs.push_back(run);
    runs.push_back(std::vector<BYTE>(static_cast<std::size_t>(n), 255));
  }
  for (const auto& run : runs) {
    // Guard bytes on both sides must survive.
    std::vector<BYTE> buffer(run.size() + 4, 0xA5);
    std::copy(run.begin(), run.end(), buffer.begin() + 2);
    // The bounds 2 and size + 1 are both inclusive indices, so exactly the copied run is sorted
    // and the two 0xA5 guards on each side must stay as they were.
    CQvImage::QuickSortBytes(buffer.data(), 2, static_cast<int>(run.size()) + 1);
    std::vector<BYTE> expected = run;
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin() + 2)) << run.size();
    EXPECT_EQ(buffer[0], 0xA5);
    EXPECT_EQ(buffer[1], 0xA5);
    EXPECT_EQ(buffer[run.size() + 2], 0xA5);
    EXPECT_EQ(buffer[run.size() + 3], 0xA5);
  }
  BYTE fixed[3] = {9, 4, 1};
  // A single-element range (1, 1) and an empty one (2, 0) must leave the array as it is.
  CQvImage::QuickSortBytes(fixed, 1, 1);
  CQvImage::QuickSortBytes(fixed, 2, 0);
  EXPECT_EQ(fixed[0], 9);
  EXPECT_EQ(fixed[1], 4);
  EXPECT_EQ(fixed[2], 1);
}

TEST(PaintArt, MatchesSortedWindowsForEveryRadiusRankAndSize) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {5, 2}, {7, 3}, {4, 5},
                                    {13, 11}, {7, 7}, {8, 9}, {16, 15}, {23, 6}};
  for (const auto& size : sizes)
    for (int radius : {1, 2, 3}) {
      const int n = (2 * radius + 1) * (2 * radius + 1);
      // The ranks cover the minimum, the second, the median, the second largest and the maximum of
      // the n window values.
      for (int rank : {0, 1, (n - 1) / 2, n - 2, n - 1}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, size.width * 31u + size.height * 7u + radius + rank);
        const Layer ref = PaintReference(img, radius, rank);
        const int before = host.GetProgressPos();
        img.PaintArt(radius, rank);
        ASSERT_TRUE(SameLayer(ref, img.pixels)) << "radius " << radius << " rank " << rank;
        // PaintArt must advance progress by one step per row.
        EXPECT_EQ(host.GetProgressPos() - before, size.height);
      }
    }
}

TEST(PaintArt, PushRuleWorkedNumbers) {
  ui::TestHost host;
  // A 3 x 3 image of 100 with a centre of (120, 60, 115): the median of the
  // centre's window is 100 in every channel.
  CQvImage img;
  MakeImage(img, 3, 3, 1);
  enginetest::FillBaseColor(img, 100, 100, 100);
  BYTE* centre = img.basePixels + img.Stride() + 3;
  centre[0] = 120;  // 100 + 20 x 20 / 15 = 126.67
  centre[1] = 60;   // 100 - 40 x 40 / 15 < 0
  centre[2] = 115;  // a difference of exactly 15 keeps its own value
  // Rank 4 of 9 is the median, 100 in every channel. Channel 1 has d = 40: (1 - 40/15)·100 +
  // 40·60/15 = -6.67, which becomes 0. Channel 2 has d = 15, so the weight on v is 0 and the
  // result is 115.
  img.PaintArt(1, 4);
  const BYTE* out = img.pixels + img.Stride() + 3;
  EXPECT_EQ(out[0], 126);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 115);
}

TEST(PaintArt, RankBeyondTheWindowDoesNothingAndUniformStaysUniform) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  CQvImage img;
  MakeImage(img, 6, 5, 3, false);
  // Rank 9 exceeds the nine-cell window of radius 1, and 28 exceeds the 25 cells of radius 2; rank
  // -1 and radius -1 are also out of range.
  for (auto [radius, rank] : {std::pair{1, 9}, std::pair{2, 25 + 3}, std::pair{1, -1}, std::pair{-1, 0}})
    img.PaintArt(radius, rank);
  // The rejected calls must leave pixels null and advance no progress.
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(host.GetProgressPos(), 0);

  enginetest::FillBaseColor(img, 17, 200, 90);
  const Layer base(img, img.basePixels);
  // In a uniform picture every rank yields the base colour, d is 0, and so each byte must equal
  // the base byte.
  for (int rank : {0, 24, 48}) {
    img.PaintArt(3, rank);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + c], base.at(x, y, c));
  }
}
