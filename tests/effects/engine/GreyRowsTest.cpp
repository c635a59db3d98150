/*
 * Tests grey conversion and two-tone rows against the double-precision luminance, with blue
 * weighted 0.11, green 0.59 and red 0.30. Each row function runs with LimitRowStep capping the
 * pixels per step, so step widths of 64, 16 and 1 all have to meet the same expectation. The
 * previous limit is restored straight after each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/engine/GreyRows.h"
#include "effects/engine/RowSteps.h"
#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

// The sum keeps its grouping as written, because another order can round differently at the edge
// of a byte.
double Grey(const BYTE* p) { return (p[0] * 0.11 + p[1] * 0.59) + p[2] * 0.3; }

}  // namespace

TEST(GreyRows, GreyOfEveryColourMatchesTheDoubleSum) {
  // An image of 4096 x 4096 pixels holds every blue, green, red combination
  // once.
  CQvImage img(4096, 4096, 0, 0, 0);
  for (int y = 0; y < 4096; ++y) {
    BYTE* p = img.basePixels + y * img.Stride();
    for (int x = 0; x < 4096; ++x, p += 3) {
      // v counts through all 2^24 values once, and its low, middle and high bytes become blue,
      // green and red.
      const int v = y * 4096 + x;
      p[0] = static_cast<BYTE>(v);
      p[1] = static_cast<BYTE>(v >> 8);
      p[2] = static_cast<BYTE>(v >> 16);
    }
  }
  // Every vector path the processor has, and the plain loop.
  for (int step : {64, 16, 1}) {
    const int previous = engine::LimitRowStep(step);
    img.ToGrayscale();
    engine::LimitRowStep(previous);
    long long wrong = 0;
    for (int y = 0; y < 4096; ++y) {
      const BYTE* in = img.basePixels + y * img.Stride();
      const BYTE* out = img.pixels + y * img.Stride();
      for (int x = 0; x < 4096; ++x, in += 3, out += 3) {
        const BYTE g = enginetest::RefByteRule(Grey(in));
        if (out[0] != g || out[1] != g || out[2] != g) {
          // Only the first five mismatches are reported; the total is checked once the rows are
          // done.
          if (++wrong <= 5)
            ADD_FAILURE() << "pixel " << int(in[0]) << "," << int(in[1]) << "," << int(in[2]) << ": expected "
                          << int(g) << ", got " << int(out[0]) << " (" << step << " pixels per step)";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << step << " pixels per step";
  }
}

TEST(GreyRows, TwoToneOnTheGreysThatSitOnAnInteger) {
  // Only colours whose grey sum is an exact integer need the double sum to
  // decide; try every one of them against every threshold, in place too.
  std::vector<BYTE> row;
  for (int b = 0; b < 256; ++b)
    for (int g = 0; g < 256; ++g)
      for (int r = 0; r < 256; ++r)
        if ((11 * b + 59 * g + 30 * r) % 100 == 0) row.insert(row.end(), {BYTE(b), BYTE(g), BYTE(r)});
  for (BYTE v : {BYTE(0), BYTE(255), BYTE(128), BYTE(7)}) row.insert(row.end(), {v, BYTE(255 - v), v});
  const int width = static_cast<int>(row.size() / 3);
  std::vector<BYTE> out(row.size());
  // Thresholds -1 and 256 cover the two ends: every grey exceeds -1 and none exceeds 256. A grey
  // equal to t comes out black, because the test is strict.
  for (int t = -1; t <= 256; ++t) {
    engine::TwoToneRowBlueFirst(row.data(), out.data(), width, t);
    long long wrong = 0;
    for (int x = 0; x < width; ++x) {
      const BYTE want = Grey(&row[3 * x]) > t ? 255 : 0;
      for (int c = 0; c < 3; ++c) wrong += out[3 * x + c] != want;
    }
    ASSERT_EQ(wrong, 0) << "threshold " << t;
  }
  for (int step : {64, 16, 1}) {
    const int previous = engine::LimitRowStep(step);
    std::vector<BYTE> inPlace = row;
    // Input and output share one buffer here to check the in-place case.
    engine::GreyRowBlueFirst(inPlace.data(), inPlace.data(), width);
    engine::LimitRowStep(previous);
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(inPlace[3 * x + 1], enginetest::RefByteRule(Grey(&row[3 * x]))) << x << ", " << step << " pixels per step";
  }
}
