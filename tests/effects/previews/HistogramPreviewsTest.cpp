// The histogram dialog's level stretch (extended precision, red and green
// rounded to single precision in the all-channel mode) and its plot's bar
// heights, degenerate inputs included.
#include "effects/previews/HistogramPreviews.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::RandomRegion;
using previewtest::Same;

// One channel value mapped as written.
BYTE StretchReference(int c, int lo, int hi, bool toSingle) {
  if (lo == hi) return c > lo ? 255 : 0;
  long double v = 255.0L / (hi - lo);
  v = v * (c - lo);
  if (toSingle) v = static_cast<float>(v);
  if (v < 0) return 0;
  if (v > 255) return 255;
  return static_cast<BYTE>(static_cast<int>(v));
}

TEST(HistogramPreviews, StretchMapsTheChosenChannelsAsWritten) {
  const preview::Region region = RandomRegion(256, 3, 8);
  struct Range {
    int lo, hi;
  };
  for (const Range r : {Range{0, 255}, Range{10, 200}, Range{37, 38}, Range{90, 90}, Range{200, 40}, Range{255, 0}}) {
    for (int channel = -1; channel <= 3; ++channel) {
      const preview::Region out = preview::StretchLevels(region, r.lo, r.hi, channel);
      preview::Region expected = region;
      for (size_t i = 0; i < region.bgr.size(); i += 3) {
        const BYTE* in = region.bgr.data() + i;
        BYTE* e = expected.bgr.data() + i;
        if (channel == 0 || channel == 3) e[0] = StretchReference(in[0], r.lo, r.hi, false);
        if (channel == 0 || channel == 2) e[1] = StretchReference(in[1], r.lo, r.hi, channel == 0);
        if (channel == 0 || channel == 1) e[2] = StretchReference(in[2], r.lo, r.hi, channel == 0);
      }
      EXPECT_TRUE(Same(expected, out)) << r.lo << ".." << r.hi << " channel " << channel;
    }
  }
  // The starting range leaves the region as it is.
  EXPECT_TRUE(Same(region, preview::StretchLevels(region, 0, 255, 0)));
}

TEST(HistogramPreviews, ThresholdAndInversionEdges) {
  preview::Region levels(256, 1);
  for (int v = 0; v < 256; ++v) levels.At(v, 0)[0] = levels.At(v, 0)[1] = levels.At(v, 0)[2] = static_cast<BYTE>(v);
  const preview::Region threshold = preview::StretchLevels(levels, 90, 90, 0);
  const preview::Region inverted = preview::StretchLevels(levels, 200, 40, 0);
  for (int v = 0; v < 256; ++v) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(threshold.At(v, 0)[c], v > 90 ? 255 : 0) << v;
    if (v <= 40) {
      EXPECT_EQ(inverted.At(v, 0)[0], 255) << v;
    }
    if (v >= 200) {
      EXPECT_EQ(inverted.At(v, 0)[0], 0) << v;
    }
  }
  EXPECT_GT(inverted.At(100, 0)[0], inverted.At(150, 0)[0]);
}

TEST(HistogramPreviews, SinglePrecisionRoundingOfRedAndGreenShows) {
  // Somewhere the extended result lies just below an integer that single
  // precision rounds up to: red and green then differ from blue.
  int differing = 0;
  for (int lo = 0; lo < 64; ++lo)
    for (int hi = lo + 1; hi < 256; ++hi)
      for (int c = lo; c < 256; ++c)
        if (StretchReference(c, lo, hi, true) != StretchReference(c, lo, hi, false)) {
          preview::Region one(1, 1);
          one.bgr = {static_cast<BYTE>(c), static_cast<BYTE>(c), static_cast<BYTE>(c)};
          const preview::Region out = preview::StretchLevels(one, lo, hi, 0);
          EXPECT_NE(out.bgr[2], out.bgr[0]);
          EXPECT_EQ(out.bgr[1], out.bgr[2]);
          ++differing;
        }
  EXPECT_GT(differing, 0);
}

TEST(HistogramPreviews, TopLeavesOutTheEndBinsAndBarsStayInThePlot) {
  int red[256] = {}, green[256] = {}, blue[256] = {};
  red[0] = 1000;
  blue[255] = 5000;
  EXPECT_EQ(preview::HistogramTop(red, green, blue), 0.0f);
  red[1] = 3;
  green[1] = 4;
  blue[254] = 6;
  EXPECT_EQ(preview::HistogramTop(red, green, blue), 7.0f);
  // Plot height 100: bars run from row 98 up to 98 - n / top x 98.
  EXPECT_EQ(preview::HistogramBarTop(0, 7.0f, 100), 98);
  EXPECT_EQ(preview::HistogramBarTop(7, 7.0f, 100), 0);
  EXPECT_EQ(preview::HistogramBarTop(3, 7.0f, 100), static_cast<int>(98.0f - 3 / 7.0f * 98.0f));
  EXPECT_EQ(preview::HistogramBarTop(5000, 7.0f, 100), 0);                // above the top: to the edge
  EXPECT_EQ(preview::HistogramBarTop(3000000000LL, 1.0f, 100), 0);       // far beyond any int
  // Nothing between the end bins: every bar at full height, the empty ones too.
  EXPECT_EQ(preview::HistogramBarTop(0, 0.0f, 100), 0);
  EXPECT_EQ(preview::HistogramBarTop(1000, 0.0f, 100), 0);
}

}  // namespace
