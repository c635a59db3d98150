/*
 * Runs each of eight CQvImage pile routines, all of shape (length, step, thickness, brighten),
 * against catalogue_reference::Pile and checks the progress each run reports. The kRoutines table
 * drives every test, and Shape turns a row into the reference's shape. Further tests check length
 * 2, saturating ramps, a zero step, and lengths and thicknesses too small to advance. Every test
 * reads back the pixels layer that the routine writes.
 */
#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CatalogueReferences.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

using PileFn = void (CQvImage::*)(int, double, int, int);

// One row of the table: the direction of the bands, whether the ramp runs from the far end, and
// whether the routine works from its own pixel. The last three fields go to the reference through
// Shape.
struct Routine {
  const char* name;
  PileFn run;
  bool horizontal;
  bool fromEnd;
  bool ownPixel;
};

// The from-end flag does not follow the name. PileVertical is false while BrightnessPileVertical
// is true, so each row is set by hand to match its routine.
const Routine kRoutines[] = {
    {"PileHorizontal", &CQvImage::PileHorizontal, true, true, false},
    {"PileHorizontalAlt", &CQvImage::PileHorizontalAlt, true, false, false},
    {"PileVertical", &CQvImage::PileVertical, false, false, false},
    {"PileVerticalAlt", &CQvImage::PileVerticalAlt, false, true, false},
    {"BrightnessPileHorizontal", &CQvImage::BrightnessPileHorizontal, true, true, true},
    {"BrightnessPileHorizontalAlt", &CQvImage::BrightnessPileHorizontalAlt, true, false, true},
    {"BrightnessPileVertical", &CQvImage::BrightnessPileVertical, false, true, true},
    {"BrightnessPileVerticalAlt", &CQvImage::BrightnessPileVerticalAlt, false, false, true},
};

catalogue_reference::PileShape Shape(const Routine& r) { return {r.horizontal, r.fromEnd, r.ownPixel}; }

}  // namespace

TEST(Piles, AllRoutinesMatchTheReferenceRepeatAndStepPerBand) {
  ui::TestHost host;
  // A wide range, so the position keeps growing across every case and each run is measured as a
  // difference.
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 3}, {13, 11}, {45, 38}};
  struct Params {
    int length;
    double step;
    int thickness;
    int brighten;
  };
  const Params params[] = {{2, 2.5, 1, 1}, {10, 2.5, 1, 1}, {10, 2.5, 1, 0}, {100, 25.5, 1, 1},
                           {7, 0.1, 4, 0},  {30, 12.0, 9, 1}, {10, 0.0, 2, 1}, {3, 25.5, 100, 0}};
  for (const auto& r : kRoutines)
    for (const auto& size : sizes)
      for (const auto& p : params) {
        CQvImage img;
        // The seed depends on size and length, so each case gets a different picture.
        MakeImage(img, size.width, size.height, 13u * size.width + size.height + p.length);
        const Layer expected = catalogue_reference::Pile(img, Shape(r), p.length, p.step, p.thickness, p.brighten);
        const int before = host.GetProgressPos();
        (img.*r.run)(p.length, p.step, p.thickness, p.brighten);
        EXPECT_TRUE(SameLayer(expected, img.pixels))
            << r.name << " length " << p.length << " step " << p.step << " thickness "
            << p.thickness << " brighten " << p.brighten;
        // Bands run along rows for horizontal routines, so their count comes from the height.
        // Vertical routines take it from the width.
        const int across = r.horizontal ? size.height : size.width;
        // Progress is the number of bands rounded up, times the thickness. For example, height 11
        // and thickness 4 gives (11 + 3) / 4 * 4 = 12.
        EXPECT_EQ(host.GetProgressPos() - before, (across + p.thickness - 1) / p.thickness * p.thickness);
        // A second run on the same image must give the same pixels as the first run.
        const Layer first(img, img.pixels);
        (img.*r.run)(p.length, p.step, p.thickness, p.brighten);
        EXPECT_TRUE(SameLayer(first, img.pixels)) << r.name << " second run differs";
      }
}

// With length 2 every strand is one pixel with ramp offset 0: thickness 1
// gives the input back, a thicker band repeats its first row (column).
TEST(Piles, LengthTwoMakesOnePixelStrands) {
  ui::TestHost host;
  for (const auto& r : kRoutines) {
    CQvImage img;
    MakeImage(img, 9, 8, 3);
    const Layer base(img, img.basePixels);
    (img.*r.run)(2, 25.5, 1, 1);
    // Only the three colour bytes of each pixel are overwritten with the base. Any other bytes of
    // the row are kept from the pixels layer, so the comparison looks at colour alone.
    Layer same(img, img.pixels);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 9; ++x)
        for (int c = 0; c < 3; ++c) same.at(x, y, c) = base.at(x, y, c);
    EXPECT_TRUE(SameLayer(same, img.pixels)) << r.name;
    // Routines that work from their own pixel are left out of the thick-band check.
    if (r.ownPixel) continue;
    (img.*r.run)(2, 25.5, 3, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 9; ++x) {
        // A vertical routine repeats the band's first column. For example, x = 7 with thickness 3
        // reads column 6, and y keeps its row.
        const int sx = r.horizontal ? x : x / 3 * 3;
        const int sy = r.horizontal ? y / 3 * 3 : y;
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + c], base.at(sx, sy, c))
              << r.name << " at " << x << ", " << y;
      }
  }
}

TEST(Piles, RampsSaturateAndStepZeroKeepsTheColour) {
  ui::TestHost host;
  for (const auto& r : kRoutines) {
    CQvImage img;
    MakeImage(img, 30, 20, 4);
    // Base colour (250, 128, 3): the first channel is near its upper limit and the third near its
    // lower one.
    enginetest::FillBaseColor(img, 250, 128, 3);
    (img.*r.run)(40, 0.0, 1, 1);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const BYTE* p = img.pixels + y * img.Stride() + x * 3;
        ASSERT_TRUE(p[0] == 250 && p[1] == 128 && p[2] == 3) << r.name;
      }
    // A steep ramp drives every channel to a limit away from the strand's
    // zero-offset pixels, and never wraps.
    (img.*r.run)(40, 25.5, 1, 1);
    int saturated = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const BYTE* p = img.pixels + y * img.Stride() + x * 3;
        // With brighten 1, the first channel never falls below 250, and wraps would show as small
        // values.
        ASSERT_GE(p[0], 250);
        ASSERT_GE(p[2], 3);
        saturated += p[0] == 255;
      }
    // More than 300 of the 600 pixels must reach 255.
    EXPECT_GT(saturated, 300) << r.name;
    (img.*r.run)(40, 25.5, 1, 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_LE(img.pixels[y * img.Stride() + x * 3 + 2], 3);
  }
}

// Lengths below 2 would never advance along a band, thicknesses below 1
// never to the next band: they run as length 2 and thickness 1.
TEST(Piles, DegenerateLengthsEnd) {
  ui::TestHost host;
  for (const auto& r : kRoutines)
    for (int length : {-5, 0, 1})
      for (int thickness : {-2, 0}) {
        CQvImage img;
        MakeImage(img, 6, 5, 2);
        const Layer expected = catalogue_reference::Pile(img, Shape(r), 2, 3.0, 1, 1);
        (img.*r.run)(length, 3.0, thickness, 1);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << r.name << " " << length << " " << thickness;
      }
}
