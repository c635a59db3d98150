/*
 * Checks RollHorizontal and RollVertical against a reference that wraps the picture round a
 * cylinder of radius r = trunc(length / 2π). The output is 2r wide or high. Output column j looks
 * at angle acos(1 - j / r) and takes the source column at that arc, moved on by turn modulo
 * length. It is darkened by depth x shading, where depth is how far that point lies behind the
 * front of the cylinder. The tests also check that progress advances by the output height and that
 * the base and over layers are freed. A picture too small for a radius of 1 must be left as it
 * was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/ZeroLayer.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

constexpr double kTwoPi = 3.14159265358979 + 3.14159265358979;

// The value is truncated before it is limited, so -0.9 gives 0 and 255.9 gives 255.
BYTE Clamp(double v) {
  const int t = static_cast<int>(v);
  return static_cast<BYTE>(t < 0 ? 0 : t > 255 ? 255 : t);
}

// The roll read straight from its description, in display terms for the
// vertical one.
Layer RollReference(const Layer& in, bool horizontal, double shading, int turn) {
  const int length = horizontal ? in.width : in.height;
  // For a length of 628, 628 / 6.2832 = 99.95 truncates to r = 99, so the output is 198 columns.
  const int r = static_cast<int>(length / kTwoPi);
  Layer out = enginetest::ZeroLayer(horizontal ? 2 * r : in.width, horizontal ? in.height : 2 * r);
  for (int j = 0; j < 2 * r; ++j) {
    // j = 0 gives angle 0 and depth r, which is the edge, darkened most. j = r gives π/2 and depth
    // 0, so the centre column keeps its brightness.
    const double a = std::acos(1 - static_cast<double>(j) / r);
    const double depth = r - r * std::sin(a);
    // The arc a x length / 2π is rounded half up before turn is added. On 628 columns, j = 99
    // gives trunc(157 + 0.5) = 157.
    const int source = (static_cast<int>(a * length / kTwoPi + 0.5) + turn) % length;
    if (horizontal) {
      for (int y = 0; y < in.height; ++y)
        for (int k = 0; k < 3; ++k) out.at(j, y, k) = Clamp(in.at(source, y, k) - depth * shading);
    } else {
      for (int x = 0; x < in.width; ++x)
        for (int k = 0; k < 3; ++k)
          out.at(x, 2 * r - 1 - j, k) = Clamp(in.at(x, in.height - 1 - source, k) - depth * shading);
    }
  }
  return out;
}

TEST(Roll, MatchesReferenceForBothAxes) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w, h;
    double shading;
    int turn;
  };
  // Negative shading brightens the edges, shading 300 drives almost every column to 0, and turns
  // of 33 and 100 wrap modulo the length.
  const Case cases[] = {{7, 3, 0.0, 0}, {20, 9, 1.5, 3}, {33, 40, -2.0, 33}, {64, 64, 0.7, 100}, {9, 7, 300.0, 1}};
  for (bool horizontal : {true, false})
    for (const Case& c : cases) {
      CQvImage img;
      // For the vertical roll width and height swap, so the rolled axis is always c.w long.
      MakeImage(img, horizontal ? c.w : c.h, horizontal ? c.h : c.w, 3u + c.w);
      // An over layer is allocated only so the test can see the roll free it.
      img.overPixels = img.AllocLayer(true);
      const Layer in(img, img.basePixels);
      const Layer expected = RollReference(in, horizontal, c.shading, c.turn);
      const int before = host.GetProgressPos();
      if (horizontal)
        img.RollHorizontal(c.shading, c.turn);
      else
        img.RollVertical(c.shading, c.turn);
      ASSERT_EQ(img.width, expected.width);
      ASSERT_EQ(img.height, expected.height);
      EXPECT_TRUE(SameLayer(expected, img.pixels)) << (horizontal ? "horizontal " : "vertical ") << c.w;
      EXPECT_EQ(host.GetProgressPos() - before, img.height);
      EXPECT_EQ(img.basePixels, nullptr);
      EXPECT_EQ(img.overPixels, nullptr);
    }
}

TEST(Roll, WorkedNumbersOnA628WideImage) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 628, 2, 1);
  // Column c holds c mod 256 in blue, so the source column can be read back.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 628; ++x) {
      BYTE* p = img.basePixels + y * img.Stride() + x * 3;
      p[0] = static_cast<BYTE>(x % 256), p[1] = 128, p[2] = static_cast<BYTE>(x / 256);
    }
  img.RollHorizontal(0.0, 0);
  // The message explains the expected width: 628 / 2π truncates to 99, doubled to 198.
  ASSERT_EQ(img.width, 198) << "r = trunc(99.95) = 99";
  auto source = [&](int j) { return img.pixels[j * 3] + 256 * img.pixels[j * 3 + 2]; };
  EXPECT_EQ(source(0), 0);
  EXPECT_EQ(source(99), 157) << "trunc(628 / 4 + 0.5)";
  EXPECT_EQ(source(197), 300);
  // 198 x 3 = 594 bytes round up to a 596-byte row, and the 2 padding bytes must be zero.
  EXPECT_EQ(img.Stride() - 198 * 3, 2);
  EXPECT_EQ(img.pixels[198 * 3], 0);
  EXPECT_EQ(img.pixels[198 * 3 + 1], 0);

  // A full turn gives the same picture as none; the centre column keeps its
  // brightness whatever the shading, the edge loses depth x shading.
  CQvImage a, b;
  MakeImage(a, 100, 3, 4);
  MakeImage(b, 100, 3, 4);
  a.RollHorizontal(0.3, 0);
  // The source column is taken modulo the length, so a turn of 100 on a 100-wide picture equals a
  // turn of 0.
  b.RollHorizontal(0.3, 100);
  EXPECT_TRUE(SameLayer(Layer(a, a.pixels), b.pixels));
}

TEST(Roll, TooSmallForARadiusChangesNothing) {
  ui::TestHost host;
  CQvImage img;
  // A width of 6 gives r = trunc(6 / 6.28) = 0, so there is no output column. The roll keeps the
  // same buffer and sets no progress.
  MakeImage(img, 6, 50, 2);
  BYTE* pixels = img.pixels;
  img.RollHorizontal(1.0, 0);
  EXPECT_EQ(img.width, 6);
  EXPECT_EQ(img.pixels, pixels);
  MakeImage(img, 50, 6, 2);
  pixels = img.pixels;
  img.RollVertical(1.0, 0);
  EXPECT_EQ(img.height, 6);
  EXPECT_EQ(img.pixels, pixels);
  EXPECT_EQ(host.GetProgressPos(), 0);
}

}  // namespace
