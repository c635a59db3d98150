/*
 * Checks five colour-pattern operations. Each lays the given colour on pixels chosen by the parity
 * of their column and row, copies the base layer everywhere else, and advances progress one step
 * per row. kOps pairs each member-function pointer with the column and row predicate used to build
 * the expected layer. Further tests cover 2 x 2 and 1 x 1 pictures, and making and filling a
 * pixels layer when the image has none.
 */
#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

struct StripeOp {
  const char* name;
  void (CQvImage::*run)(COLORREF);
  // The first argument is the column x and the second the row y. The predicate returns true where
  // the colour goes.
  bool (*colours)(int c, int r);
};

const StripeOp kOps[] = {
    {"stripes horizontal", &CQvImage::ColorStripesHorizontal, [](int, int r) { return r % 2 == 1; }},
    {"stripes vertical", &CQvImage::ColorStripesVertical, [](int c, int) { return c % 2 == 1; }},
    {"filter high", &CQvImage::ColorFilterHigh, [](int c, int r) { return c % 2 == 1 || r % 2 == 1; }},
    {"filter low", &CQvImage::ColorFilterLow, [](int c, int r) { return c % 2 == 1 && r % 2 == 1; }},
    {"filter medium", &CQvImage::ColorFilterMedium, [](int c, int r) { return c % 2 == r % 2; }},
};

}  // namespace

TEST(ColorStripes, LayTheColourOnTheirPatternAndCopyTheRest) {
  ui::TestHost host;
  // The range is wide enough that the position does not clamp while every size adds its rows.
  host.SetProgressRange(0, 100000);
  const COLORREF color = RGB(200, 10, 90);
  for (const auto& op : kOps)
    for (const auto& size : enginetest::kSizes) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 7u * size.width + size.height);
      const Layer base(img, img.basePixels);
      Layer expected(img, img.pixels);
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
          const bool coloured = op.colours(x, y);
          // RGB(200, 10, 90) is stored blue first, so the pixel bytes are 90, 10 and 200.
          expected.at(x, y, 0) = coloured ? 90 : base.at(x, y, 0);
          expected.at(x, y, 1) = coloured ? 10 : base.at(x, y, 1);
          expected.at(x, y, 2) = coloured ? 200 : base.at(x, y, 2);
        }
      const int before = host.GetProgressPos();
      (img.*op.run)(color);
      EXPECT_TRUE(SameLayer(expected, img.pixels)) << op.name;
      // Each operation advances progress exactly once per row.
      EXPECT_EQ(host.GetProgressPos() - before, size.height) << op.name;
    }
}

TEST(ColorStripes, SmallPicturesShowThePatternCorners) {
  ui::TestHost host;
  // Which of the four pixels of a 2 x 2 picture (bottom-left, bottom-right,
  // top-left, top-right) turn red, and whether a 1 x 1 picture does.
  struct Case {
    int op;
    bool corners[4];
    bool single;
  };
  // op indexes kOps, and each pixel i is read at stored row i / 2 and column i % 2. A single
  // pixel, at column 0 and row 0, is coloured only by filter medium, whose predicate holds when
  // both parities match.
  const Case cases[] = {{0, {false, false, true, true}, false},
                        {1, {false, true, false, true}, false},
                        {2, {false, true, true, true}, false},
                        {3, {false, false, false, true}, false},
                        {4, {true, false, false, true}, true}};
  for (const auto& c : cases) {
    CQvImage img;
    MakeImage(img, 2, 2, 5);
    enginetest::FillBaseColor(img, 0, 0, 0);
    (img.*kOps[c.op].run)(RGB(255, 0, 0));
    for (int i = 0; i < 4; ++i) {
      const BYTE* p = img.pixels + (i / 2) * img.Stride() + (i % 2) * 3;
      // Blue stays 0 whether or not the pixel is coloured, because both the base and the colour
      // have no blue.
      EXPECT_EQ(p[0], 0) << kOps[c.op].name << " pixel " << i;
      EXPECT_EQ(p[2], c.corners[i] ? 255 : 0) << kOps[c.op].name << " pixel " << i;
    }
    CQvImage one;
    MakeImage(one, 1, 1, 6);
    enginetest::FillBaseColor(one, 0, 0, 0);
    (one.*kOps[c.op].run)(RGB(255, 0, 0));
    EXPECT_EQ(one.pixels[2], c.single ? 255 : 0) << kOps[c.op].name;
  }
}

TEST(ColorStripes, WithoutAPixelsLayerOneIsMadeAndFilled) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 5, 3, 9, false);
  const Layer base(img, img.basePixels);
  img.ColorFilterLow(RGB(1, 2, 3));
  ASSERT_NE(img.pixels, nullptr);
  // For filter low, pixel (0, 0) is not coloured because the predicate needs both column and row
  // odd, so it keeps the base's bytes.
  EXPECT_EQ(img.pixels[0], base.at(0, 0, 0));
  const BYTE* p = img.pixels + img.Stride() + 3;
  // The pixel at stored row 1, column 1 is odd both ways and takes RGB(1, 2, 3), so its blue byte
  // is 3 and its red byte is 1.
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[2], 1);
  // The last byte of the first stored row lies beyond the 15 bytes of its five pixels.
  EXPECT_EQ(img.pixels[img.Stride() - 1], 0);  // padding of the fresh layer
}
