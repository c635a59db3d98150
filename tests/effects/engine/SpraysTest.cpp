/*
 * Checks every spray operation against the catalogue reference Spray with the same arguments. It
 * runs on several sizes and spreads, and again from the same start to check the result repeats.
 * Extra values are varied only for the angle, outline and fifth-move sprays. Further tests work
 * particular cases. A spread of 1 or less moves nothing, and the outline with spread 1 paints
 * white. An angle of 45 degrees truncates one step short, and the move sprays leave an edge, a
 * centre or a chosen point unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CatalogueReferences.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;
using namespace catalogue_reference;

namespace {

// Only the image bytes are copied from the base layer, so the padding keeps whatever pixels holds,
// the marker of a fresh image.
Layer BaseAsPixels(const CQvImage& img) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) CopyFrom(base, out, x, y, x, y);
  return out;
}

}  // namespace

TEST(Sprays, EveryOperationMatchesTheReferenceAndRepeats) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {5, 2}, {13, 11}, {40, 31}};
  const int extra[] = {0, 45, -90, 90, 30, -17, 10};
  for (int op = Horizontal; op <= White; ++op)
    for (const auto& size : sizes)
      for (int spread : {1, 2, 3, 10, 50})
        for (int e : extra) {
          // The other operations ignore the extra values, so they run once per spread with e = 0.
          if (e != 0 && op != Angle && op != Outline && op != Move5) continue;
          SprayArgs args{spread, e, 0};
          // Adding 90 keeps the dividend non-negative for the smallest extra, -90, so the chosen
          // point lies inside the picture.
          if (op == Move5) args = {spread, (e + 90) % size.width, (e + 95) % size.height};
          // Outline takes |e| modulo 51, a value from 0 to 50.
          if (op == Outline) args.a = std::abs(e) % 51;
          CQvImage img;
          MakeImage(img, size.width, size.height, 17u * size.width + size.height + spread);
          // Pixels as the command leaves them: a copy of the base picture,
          // with the padding marked.
          const Layer start = BaseAsPixels(img);
          std::copy(start.bytes.begin(), start.bytes.end(), img.pixels);
          const Layer expected = Spray(img, static_cast<SprayOp>(op), args);
          const int before = host.GetProgressPos();
          RunSpray(img, static_cast<SprayOp>(op), args);
          EXPECT_TRUE(SameLayer(expected, img.pixels)) << "op " << op << " spread " << spread << " extra " << e;
          EXPECT_EQ(host.GetProgressPos() - before, size.height);
          std::copy(start.bytes.begin(), start.bytes.end(), img.pixels);
          RunSpray(img, static_cast<SprayOp>(op), args);
          EXPECT_TRUE(SameLayer(expected, img.pixels)) << "op " << op << " second run differs";
        }
}

TEST(Sprays, SpreadOneMovesNothing) {
  ui::TestHost host;
  for (int op = Horizontal; op <= Move5; ++op)
    for (int spread : {1, 0, -4}) {  // below 1 would divide by zero; it runs as 1
      CQvImage img;
      MakeImage(img, 9, 7, 21);
      // Pixels as the command leaves them: a copy of the base picture.
      const Layer expected = BaseAsPixels(img);
      std::copy(expected.bytes.begin(), expected.bytes.end(), img.pixels);
      RunSpray(img, static_cast<SprayOp>(op), {spread, 4, 3});
      EXPECT_TRUE(SameLayer(expected, img.pixels)) << "op " << op << " spread " << spread;
    }
  CQvImage img;
  MakeImage(img, 9, 7, 22);
  const Layer start = BaseAsPixels(img);
  std::copy(start.bytes.begin(), start.bytes.end(), img.pixels);
  // With spread 1 the outline paints all 27 image bytes of every row 255.
  img.SprayOutline(1, 0);
  for (int y = 0; y < 7; ++y)
    for (int i = 0; i < 27; ++i) ASSERT_EQ(img.pixels[y * img.Stride() + i], 255);
}

TEST(Sprays, AngleArithmetic) {
  const double t = std::tan(45 * 3.14159265358979 * (1.0 / 180));
  // With this value of π, tan 45° is just under 1, so 3 x t truncates to 2 rather than 3.
  EXPECT_EQ(t, 0.9999999999999983);
  EXPECT_EQ(static_cast<int>(3 * t), 2);
  ui::TestHost host;
  CQvImage a, b;
  MakeImage(a, 23, 17, 5);
  MakeImage(b, 23, 17, 5);
  a.SprayAngle(20, 0);
  b.SprayHorizontal(20);
  EXPECT_TRUE(SameLayer(Layer(a, a.pixels), b.pixels)) << "angle 0 is the horizontal spray";
  a.SprayAngle(20, 45);
  b.SprayUpRight(20);
  // That truncation makes the 45-degree angle spray differ from SprayUpRight.
  EXPECT_FALSE(SameLayer(Layer(a, a.pixels), b.pixels)) << "45 degrees falls one pixel short";
}

TEST(Sprays, MoveLeavesItsZeroEdgeAndCentre) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 31, 21, 8);
  const Layer base(img, img.basePixels);
  auto column0 = [&] {
    for (int y = 0; y < 21; ++y)
      for (int c = 0; c < 3; ++c)
        if (img.pixels[y * img.Stride() + c] != base.at(0, y, c)) return false;
    return true;
  };
  img.SprayMove1(40);
  // SprayMove1 leaves column 0 equal to the base layer.
  EXPECT_TRUE(column0());
  img.SprayMove3(40);
  // SprayMove3 leaves the first stored row equal to the base layer.
  for (int i = 0; i < 31 * 3; ++i) ASSERT_EQ(img.pixels[i], base.bytes[i]) << "bottom row";
  // The centre pixel has no direction (0 / 0): it keeps its own value in
  // pixels, here the marker, not the base pixel under it; so does the one
  // pixel of a 1 x 1 picture, and the given point of SprayMove5.
  CQvImage marked;
  MakeImage(marked, 31, 21, 8);
  marked.SprayMove4(40);
  // The centre of a 31 x 21 picture is column 15, row 10.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(marked.pixels[10 * marked.Stride() + 15 * 3 + c], enginetest::kUnwritten);
  MakeImage(marked, 31, 21, 8);
  marked.SprayMove5(40, 0, 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(marked.pixels[c], enginetest::kUnwritten);
  CQvImage one;
  MakeImage(one, 1, 1, 3);
  one.SprayMove4(10);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(one.pixels[c], enginetest::kUnwritten);
}
