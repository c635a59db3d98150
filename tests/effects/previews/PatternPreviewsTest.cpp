// The pattern dialog's previews against the engine's operations run on a
// picture whose stored row y is the region's row y, so both lay the lattice
// from the same corner: the previews light position p then stands where the
// engine's 7 - p does (the corners mirrored top for bottom), and the disc
// and sphere previews start from the background colour where the engine
// keeps the picture.
#include "effects/previews/PatternPreviews.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/effects/previews/PreviewTestSupport.h"

using preview::PatternColour;
using preview::Region;
using previewtest::RandomRegion;
using previewtest::Same;

namespace {

// The engine's result on the region's rows; with a background the pixels
// layer starts filled with it.
Region EngineOnRows(const Region& source, const std::function<void(CQvImage&)>& op, const PatternColour* fill) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  CQvImage img;
  previewtest::PictureOfRows(img, source);
  if (fill) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        BYTE* p = img.pixels + y * img.Stride() + x * 3;
        p[0] = fill->blue;
        p[1] = fill->green;
        p[2] = fill->red;
      }
  }
  op(img);
  return previewtest::RowsOfPixels(img);
}

int EngineLight(int light) { return light == 0 ? 0 : 7 - light; }

}  // namespace

TEST(PatternPreviews, PreviewsAreTheOperationsOnTheRegionsRows) {
  const PatternColour back{200, 40, 90};
  const struct {
    int width, height, size, shade, brightness, radius, light;
  } cases[] = {
      {227, 248, 20, 5, 50, 16, 0},  // the dialog's start on the preview frame's size
      {61, 45, 9, 3, 100, 8, 1},     {61, 45, 9, 3, 100, 8, 2},   {61, 45, 9, 3, 100, 8, 3},
      {61, 45, 9, 3, 100, 8, 4},     {61, 45, 9, 3, 100, 8, 5},   {61, 45, 9, 3, 100, 8, 6},
      {37, 23, 5, 100, 1, 4, 2},     {13, 11, 100, 1, 1, 92, 4},  {1, 1, 4, 7, 20, 4, 3},
      {3, 1, 4, 7, 20, 4, 6},        {1, 3, 4, 7, 20, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " size " + std::to_string(c.size) +
                 " light " + std::to_string(c.light));
    const Region source = RandomRegion(c.width, c.height, static_cast<unsigned>(c.size * 7 + c.light));
    const double ratio = static_cast<double>(c.radius) / c.size;
    const int el = EngineLight(c.light);
    EXPECT_TRUE(Same(EngineOnRows(source, [&](CQvImage& i) { i.PatternDisc(c.size, ratio, 200, 40, 90); }, &back),
                     preview::PatternDisc(source, c.size, ratio, back)));
    EXPECT_TRUE(Same(EngineOnRows(
                         source,
                         [&](CQvImage& i) { i.PatternSphere(c.size, c.shade, c.brightness, ratio, 200, 40, 90, el); },
                         &back),
                     preview::PatternSphere(source, c.size, c.shade, c.brightness, ratio, back, c.light)));
    EXPECT_TRUE(Same(
        EngineOnRows(source, [&](CQvImage& i) { i.PatternRaised(c.size, c.shade, c.brightness, ratio); }, nullptr),
        preview::PatternRaised(source, c.size, c.shade, c.brightness, ratio)));
    EXPECT_TRUE(Same(EngineOnRows(
                         source,
                         [&](CQvImage& i) { i.PatternedSphere(c.size, c.shade, c.brightness, ratio, 200, 40, 90, el); },
                         nullptr),
                     preview::PatternedSphere(source, c.size, c.shade, c.brightness, ratio, back, c.light)));
    EXPECT_TRUE(Same(EngineOnRows(source, [&](CQvImage& i) { i.PatternedDisc(c.size, ratio, 200, 40, 90); }, nullptr),
                     preview::PatternedDisc(source, c.size, ratio, back)));
  }
}

// On the screen "上" (2) lights the top of each disc and "下" (5) its
// bottom: in the cell whose centre is (20, 15) on a 20-pixel lattice, the
// pixel 5 rows above the centre outshines the one 5 rows below, and the
// other way round.
TEST(PatternPreviews, LightPositionsKeepTheirDirectionsOnTheScreen) {
  Region grey(60, 60);
  grey.bgr.assign(grey.bgr.size(), 100);
  const Region top = preview::PatternSphere(grey, 20, 5, 50, 0.8, {}, 2);
  const Region bottom = preview::PatternSphere(grey, 20, 5, 50, 0.8, {}, 5);
  EXPECT_GT(top.At(20, 10)[1], top.At(20, 20)[1]);
  EXPECT_LT(bottom.At(20, 10)[1], bottom.At(20, 20)[1]);
}
