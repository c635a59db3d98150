// The blinds and button previews: the blinds against the engine run on a
// picture of the region (so their phases count from the region's edges),
// with the one place where the preview's exact product and the engine's
// double product part; the button relief against a straightforward reading
// of its rules, ratios and all.
#include "effects/previews/BandPreviews.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;

namespace {

// The engine's operation of a blinds mode with the two depths.
void EngineBlinds(CQvImage& img, int mode, int width, double s1, double s2) {
  switch (mode) {
    case 0: img.BlindsHorizontal(width, s1); break;
    case 1: img.BlindsVertical(width, s1); break;
    case 2: img.BlindsLeftDiagonal(width, s1); break;
    case 3: img.BlindsRightDiagonal(width, s1); break;
    case 4: img.BlindsCross(width, s1, s2); break;
    case 5: img.BlindsBothDiagonals(width, s1, s2); break;
  }
}

}  // namespace

TEST(BandPreviews, BlindsAreTheOperationOnTheRegion) {
  const struct {
    int width, height, pitch, shade1, shade2;
  } cases[] = {
      {37, 23, 30, 30, 30},       // the dialog's start
      {227, 248, 10, -25, 255},   // the preview frame's size, a reversed ramp, saturation
      {61, 45, 150, 255, -255},   // a pitch wider than the region
      {13, 11, 11, 0, 17},        // an odd pitch; a step of 0 leaves the other pass
      {1, 1, 10, -100, 100},
      {3, 1, 10, 77, -3},
      {1, 3, 10, 77, -3},
  };
  for (const auto& c : cases) {
    for (int mode = 0; mode <= 5; ++mode) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " pitch " +
                   std::to_string(c.pitch) + " mode " + std::to_string(mode));
      const Region source = RandomRegion(c.width, c.height, static_cast<unsigned>(c.pitch + mode));
      const double s1 = c.shade1 * 0.1, s2 = c.shade2 * 0.1;
      EXPECT_TRUE(Same(OnEngine(source, [&](CQvImage& img) { EngineBlinds(img, mode, c.pitch, s1, s2); }),
                       preview::Blinds(source, mode, c.pitch, s1, s2)));
    }
  }
}

// The preview truncates the exact product: a position of -187 (-18.7) at
// phase - pitch / 2 = -10 adds 186, where the operation's double product
// rounds to 187 first. Any other mode leaves the region as it is.
TEST(BandPreviews, BlindsTruncateTheExactProductAndIgnoreUnknownModes) {
  const Region black(30, 2);
  const Region shown = preview::Blinds(black, 1, 30, -187 * 0.1, 0.0);
  EXPECT_EQ(shown.At(5, 0)[0], 186);
  EXPECT_EQ(shown.At(5, 1)[2], 186);
  const Region engine = OnEngine(black, [](CQvImage& img) { img.BlindsVertical(30, -187 * 0.1); });
  EXPECT_EQ(engine.At(5, 0)[0], 187);

  const Region source = RandomRegion(9, 7, 3);
  EXPECT_TRUE(Same(source, preview::Blinds(source, 6, 30, 3.0, 3.0)));
  EXPECT_TRUE(Same(source, preview::Blinds(source, -1, 30, 3.0, 3.0)));
}

namespace {

// The relief as its rules read: distances dL, dB from 0, dR, dT from 1,
// corner ratios as floating-point quotients (x / 0 is infinite, 0 / 0
// counts as below 1).
Region ReliefReference(const Region& source, int h, int a, int b) {
  Region out = source;
  const auto below1 = [](int n, int d) {
    if (n == 0 && d == 0) return true;
    const double q = d == 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(n) / d;
    return q < 1.0;
  };
  const int W = source.width, H = source.height;
  for (int yt = 0; yt < H; ++yt)
    for (int dL = 0; dL < W; ++dL) {
      const int dR = W - dL, dB = H - 1 - yt, dT = H - dB;
      int d;
      if (dL < h && dB < h) d = below1(dL, dB) ? a : -b;
      else if (dR < h && dT < h) d = below1(dR, dT) ? -a : b;
      else if (dL < h && dT < h) d = below1(dL, dT) ? a : b;
      else if (dR < h && dB < h) d = below1(dR, dB) ? -a : -b;
      else if (dL >= h) d = dT < h ? b : dB < h ? -b : dR < h ? -a : 0;
      else d = a;
      for (int c = 0; c < 3; ++c) {
        const int v = source.At(dL, yt)[c] + d;
        out.At(dL, yt)[c] = static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  return out;
}

}  // namespace

TEST(BandPreviews, ButtonReliefFollowsItsRules) {
  const struct {
    int width, height, h, a, b;
  } cases[] = {
      {40, 30, 6, 128, 128}, {40, 30, 0, 128, 128}, {31, 47, 15, -90, 200}, {25, 25, 12, 255, -255},
      {13, 11, 3, 0, 0},     {1, 1, 1, 50, 60},     {3, 1, 2, 50, 60},      {1, 3, 2, 50, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " h " + std::to_string(c.h));
    const Region source = RandomRegion(c.width, c.height, static_cast<unsigned>(c.h));
    EXPECT_TRUE(Same(ReliefReference(source, c.h, c.a, c.b), preview::ButtonRelief(source, c.h, c.a, c.b)));
  }
  // Mid-grey at h 4: the bottom-left pixel takes +a (0 / 0), the rest of the
  // bottom row's left band -b; the right band is 3 pixels wide, the left 4.
  Region grey(20, 10);
  grey.bgr.assign(grey.bgr.size(), 100);
  const Region raised = preview::ButtonRelief(grey, 4, 10, 30);
  EXPECT_EQ(raised.At(0, 9)[0], 110);
  EXPECT_EQ(raised.At(2, 9)[0], 70);
  EXPECT_EQ(raised.At(3, 5)[0], 110);
  EXPECT_EQ(raised.At(16, 5)[0], 100);
  EXPECT_EQ(raised.At(17, 5)[0], 90);
  EXPECT_EQ(raised.At(10, 2)[0], 130);
  EXPECT_EQ(raised.At(10, 3)[0], 100);
}
