/*
 * Checks the blinds effects against a pixel-by-pixel reference: each channel gets an offset that
 * ramps across stripes of a given pitch. Phase picks the coordinate a form ramps along, Offset
 * turns it into the offset, and RefPass adds it with clamping from one layer into another. The
 * tests compare that reading with the image's methods, read worked offsets off flat images, check
 * the diagonal mirror and show that a pitch below one changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

enum Form { Vertical, Horizontal, LeftDiagonal, RightDiagonal };

int Phase(Form f, int x, int y, int w, int h) {
  switch (f) {
    case Vertical: return x;
    // Rows are stored bottom first, so h - 1 - y gives the top row phase 0, as WorkedOffsets
    // checks.
    case Horizontal: return h - 1 - y;
    case LeftDiagonal: return x + y;
    case RightDiagonal: return (w - 1 - x) + y;
  }
  return 0;
}

double Offset(int phase, int pitch, double depth) {
  // The ramp is centred on the stripe: pitch 10 and depth 3 give (0 - 5) * 3 = -15 at phase 0 and
  // 12 at phase 9. trunc rounds toward zero, so depth -2.5 at phase 8 gives -7.5 and then -7, not
  // -8.
  return std::trunc(static_cast<double>(phase % pitch - pitch / 2) * depth);
}

// One ramp applied pixel by pixel from `in` into `out`.
void RefPass(const Layer& in, Layer& out, Form f, int pitch, double depth) {
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const double k = Offset(Phase(f, x, y, in.width, in.height), pitch, depth);
      for (int c = 0; c < 3; ++c) {
        const double v = in.at(x, y, c) + k;
        out.at(x, y, c) = BYTE(v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v));
      }
    }
}

void RunSingle(CQvImage& img, Form f, int pitch, double depth) {
  if (f == Vertical) img.BlindsVertical(pitch, depth);
  if (f == Horizontal) img.BlindsHorizontal(pitch, depth);
  if (f == LeftDiagonal) img.BlindsLeftDiagonal(pitch, depth);
  if (f == RightDiagonal) img.BlindsRightDiagonal(pitch, depth);
}

// The row of offsets a vertical ramp adds to a mid-grey image.
std::vector<int> VerticalOffsets(int width, int pitch, double depth) {
  CQvImage img(width, 1, 128, 128, 128);
  img.BlindsVertical(pitch, depth);
  std::vector<int> out;
  // Only the blue byte is read; the worked offsets stay within 15 of 128, so none is clamped.
  for (int x = 0; x < width; ++x) out.push_back(img.pixels[x * 3] - 128);
  return out;
}

}  // namespace

TEST(Blinds, SingleFormsMatchStraightforwardReading) {
  ui::TestHost host;
  for (Form f : {Vertical, Horizontal, LeftDiagonal, RightDiagonal})
    for (int pitch : {1, 2, 3, 10, 11, 30, 1000, 2147483647})
      for (double depth : {3.0, -2.5, 25.5, 0.1, 400.0})
        for (const auto& size : enginetest::SizesWithVectorWidths()) {
          CQvImage img;
          // 5u makes the product unsigned, so the largest pitch wraps instead of overflowing a
          // signed int.
          MakeImage(img, size.width, size.height, 5u * pitch + size.width);
          const Layer base(img, img.basePixels);
          Layer expected(img, img.pixels);
          // The reference reads basePixels, because the effects take their source from the base
          // layer and must leave it as it was.
          RefPass(base, expected, f, pitch, depth);
          RunSingle(img, f, pitch, depth);
          ASSERT_TRUE(SameLayer(expected, img.pixels))
              << "form " << f << " pitch " << pitch << " depth " << depth;
          ASSERT_TRUE(SameLayer(base, img.basePixels));
        }
}

TEST(Blinds, TwoDirectionFormsClampBetweenPassesAndLeaveTheFirstInTheBase) {
  ui::TestHost host;
  struct Case {
    Form first, second;
    std::function<void(CQvImage&, int, double, double)> run;
  };
  const Case cases[] = {
      {Vertical, Horizontal, [](CQvImage& i, int p, double a, double b) { i.BlindsCross(p, a, b); }},
      {LeftDiagonal, RightDiagonal,
       [](CQvImage& i, int p, double a, double b) { i.BlindsBothDiagonals(p, a, b); }},
  };
  for (const Case& c : cases)
    for (int pitch : {1, 4, 10, 13, 2147483647})
      for (const auto& size : enginetest::SizesWithVectorWidths()) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 3u * pitch + size.height);
        Layer firstPass(img, img.basePixels);
        const Layer base = firstPass;
        // base is taken before firstPass is overwritten, so the second reference pass reads the
        // clamped bytes of the first pass.
        RefPass(base, firstPass, c.first, pitch, 7.3);
        Layer expected(img, img.pixels);
        RefPass(firstPass, expected, c.second, pitch, -4.1);
        c.run(img, pitch, 7.3, -4.1);
        ASSERT_TRUE(SameLayer(expected, img.pixels)) << "form " << c.first << " pitch " << pitch;
        ASSERT_TRUE(SameLayer(firstPass, img.basePixels));
      }

  // 250 + 12 clamps to 255 before - 15: 240, not 247.
  CQvImage img(10, 10, 250, 250, 250);
  img.BlindsCross(10, 3.0, 3.0);
  // Stored row 9 is the top row, so its horizontal phase is 0, giving (0 - 5) * 3 = -15; column 9
  // gets (9 - 5) * 3 = 12.
  const int x = 9, yTop = 9;  // vertical phase 9: +12; horizontal phase 0 (top row): -15
  EXPECT_EQ(img.pixels[yTop * img.Stride() + x * 3], 240);
}

TEST(Blinds, WorkedOffsets) {
  EXPECT_EQ(VerticalOffsets(10, 10, 3.0), (std::vector<int>{-15, -12, -9, -6, -3, 0, 3, 6, 9, 12}));
  // With an odd pitch, pitch / 2 is 5, so the ramp runs evenly from -5 to 5.
  EXPECT_EQ(VerticalOffsets(11, 11, 1.0), (std::vector<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
  const std::vector<int> negative = VerticalOffsets(10, 10, -2.5);
  // A negative depth reverses the ramp: phase 0 gives -5 * -2.5 = 12.5, truncated to 12.
  EXPECT_EQ(negative[0], 12);
  EXPECT_EQ(negative[3], 5);
  EXPECT_EQ(negative[7], -5);
  EXPECT_EQ(negative[8], -7);

  CQvImage bright(10, 1, 250, 250, 250);
  bright.BlindsVertical(10, 3.0);
  EXPECT_EQ(bright.pixels[9 * 3], 255);
  CQvImage dark(10, 1, 3, 3, 3);
  dark.BlindsVertical(10, 3.0);
  EXPECT_EQ(dark.pixels[0], 0);

  // Horizontal: the top row has phase 0, the bottom row (H - 1) mod pitch.
  CQvImage rows(1, 7, 100, 100, 100);
  rows.BlindsHorizontal(4, 10.0);
  EXPECT_EQ(rows.pixels[6 * rows.Stride()], 100 - 20);
  // pixels[0] is the bottom row, phase 6, and 6 % 4 - 2 = 0 leaves it at 100.
  EXPECT_EQ(rows.pixels[0], 100 + (6 % 4 - 2) * 10);
}

TEST(Blinds, RightDiagonalMirrorsLeftDiagonal) {
  CQvImage left, right;
  MakeImage(left, 9, 6, 1);
  left.FillBase(100, 100, 100);
  MakeImage(right, 9, 6, 1);
  right.FillBase(100, 100, 100);
  left.BlindsLeftDiagonal(7, 2.0);
  right.BlindsRightDiagonal(7, 2.0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(right.pixels[y * right.Stride() + x * 3], left.pixels[y * left.Stride() + (8 - x) * 3]);
}

TEST(Blinds, PitchBelowOneRunsNoRows) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  // With pitch 0 or below, every form must run no row, so pixels, base and the progress position
  // all stay as they were.
  for (int pitch : {0, -5}) {
    CQvImage img;
    MakeImage(img, 5, 3, 2);
    const Layer before(img, img.pixels), base(img, img.basePixels);
    img.BlindsVertical(pitch, 3.0);
    img.BlindsHorizontal(pitch, 3.0);
    img.BlindsLeftDiagonal(pitch, 3.0);
    img.BlindsRightDiagonal(pitch, 3.0);
    img.BlindsCross(pitch, 3.0, 3.0);
    img.BlindsBothDiagonals(pitch, 3.0, 3.0);
    EXPECT_TRUE(SameLayer(before, img.pixels));
    EXPECT_TRUE(SameLayer(base, img.basePixels));
  }
  EXPECT_EQ(host.GetProgressPos(), 0);
}
