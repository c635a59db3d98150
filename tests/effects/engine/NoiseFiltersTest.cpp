/*
 * Checks the grid noise, random noise, median, shake blur and brightness max/min effects of
 * CQvImage against straight readings built with Paint and CopiedBase, together with the progress
 * each adds. Random noise is compared after reseeding crt with 0. The median runs at several row
 * steps set through engine::LimitRowStep, which returns the previous step so the test can restore
 * it. Brightness results come from reference::Rank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/engine/RowSteps.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/FilterReferences.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// Paints a w x h dot with top-left (x, y), writing blue, green, red in byte order and cutting it
// at the right and bottom edges.
void Paint(Layer& out, int x, int y, int w, int h, BYTE r, BYTE g, BYTE b) {
  for (int k = 0; k < h; ++k)
    for (int m = 0; m < w; ++m) {
      if (x + m >= out.width || y + k >= out.height) continue;
      out.at(x + m, y + k, 0) = b;
      out.at(x + m, y + k, 1) = g;
      out.at(x + m, y + k, 2) = r;
    }
}

// A pixels layer set to the base at every pixel, the starting point for effects that only paint
// dots.
Layer CopiedBase(const CQvImage& img) {
  Layer out(img, img.pixels);
  const Layer base(img, img.basePixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) out.at(x, y, c) = base.at(x, y, c);
  return out;
}

}  // namespace

TEST(NoiseFilters, GridNoiseDotsCutAtTheEdgesAndStepsByTheRowStep) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000);
  CQvImage img(25, 25, 0, 0, 0);
  img.AddGridNoise(255, 128, 1, 10, 10, 3, 3);
  EXPECT_EQ(host.GetProgressPos(), 25 + 30);
  Layer expected(img, img.pixels);
  std::fill(expected.bytes.begin(), expected.bytes.end(), 0);
  for (int y : {0, 10, 20})
    for (int x : {0, 10, 20}) Paint(expected, x, y, 3, 3, 255, 128, 1);
  EXPECT_TRUE(SameLayer(expected, img.pixels));

  // Cases against the straight reading: dots that run past the edges, a dot
  // wider than the step, and steps of 0 that must not loop forever.
  struct Case { int cs, rs, dw, dh; };
  for (const Case& c : {Case{3, 2, 2, 5}, Case{1, 1, 1, 1}, Case{4, 7, 10, 10}, Case{0, 3, 2, 2},
                        Case{3, 0, 2, 2}}) {
    CQvImage random;
    MakeImage(random, 13, 11, 7);
    Layer ref = CopiedBase(random);
    // A column or row step of 0 paints nothing.
    if (c.cs > 0 && c.rs > 0)
      for (int y = 0; y < 11; y += c.rs)
        for (int x = 0; x < 13; x += c.cs) Paint(ref, x, y, c.dw, c.dh, 9, 8, 7);
    random.AddGridNoise(9, 8, 7, c.cs, c.rs, c.dw, c.dh);
    EXPECT_TRUE(SameLayer(ref, random.pixels)) << c.cs << " " << c.rs << " " << c.dw << " " << c.dh;
  }
}

TEST(NoiseFilters, RandomNoiseDrawsOncePerFittingPositionAndRepeats) {
  ui::TestHost host;
  host.SetProgressRange(0, 100000);
  struct Case { int w, h, dw, dh, rarity; };
  for (const Case& c : {Case{13, 11, 3, 3, 7}, Case{20, 9, 1, 2, 3}, Case{13, 11, 2, 1, 1},
                        Case{6, 4, 3, 4, 2}, Case{13, 11, 3, 3, 0}}) {
    CQvImage img;
    MakeImage(img, c.w, c.h, 11);
    Layer ref = CopiedBase(img);
    crt::srand(0);
    // One draw per position with x < w - dw and y < h - dh, drawn even when rarity is 0. A dot is
    // painted when the draw is divisible by rarity, so rarity 1 paints at every position.
    for (int y = 0; y < c.h - c.dh; ++y)
      for (int x = 0; x < c.w - c.dw; ++x) {
        const int r = crt::rand();
        if (c.rarity != 0 && r % c.rarity == 0) Paint(ref, x, y, c.dw, c.dh, 255, 255, 0);
      }
    const int before = host.GetProgressPos();
    img.AddRandomNoise(255, 255, 0, c.dw, c.dh, c.rarity);
    EXPECT_TRUE(SameLayer(ref, img.pixels)) << c.w << " x " << c.h << " rarity " << c.rarity;
    // One step per row plus one per row of positions; 6 x 4 with dot height 4 has no positions and
    // adds only 4.
    EXPECT_EQ(host.GetProgressPos() - before, c.h + std::max(0, c.h - c.dh));
    const Layer first(img, img.pixels);
    img.AddRandomNoise(255, 255, 0, c.dw, c.dh, c.rarity);
    // The second run paints the same dots, so the effect must draw the same numbers each time.
    EXPECT_TRUE(SameLayer(first, img.pixels)) << "second run differs";
  }
}

// At every vector step, on widths that reach the 16- and 64-byte paths.
TEST(NoiseFilters, RemoveNoiseIsTheMedianOfNineInsideTheBorder) {
  ui::TestHost host;
  host.SetProgressRange(0, 100000);
  std::vector<enginetest::Size> sizes(std::begin(enginetest::kSizes), std::end(enginetest::kSizes));
  sizes.insert(sizes.end(), {{9, 3}, {40, 5}, {131, 4}});
  for (int step : {64, 16, 1})
    for (const auto& size : sizes) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 5u * size.width + size.height);
      const Layer base(img, img.basePixels);
      Layer ref(img, img.pixels);
      // Only pixels with all eight neighbours inside are replaced by the median; the border keeps
      // what pixels held.
      for (int y = 1; y < size.height - 1; ++y)
        for (int x = 1; x < size.width - 1; ++x)
          for (int c = 0; c < 3; ++c) {
            BYTE v[9];
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) v[n++] = base.at(x + dx, y + dy, c);
            // The fifth smallest of nine is the median.
            std::nth_element(v, v + 4, v + 9);
            ref.at(x, y, c) = v[4];
          }
      const int before = host.GetProgressPos();
      // The step is set for this run and restored afterwards, so the other tests see the usual
      // step.
      const int previous = engine::LimitRowStep(step);
      img.RemoveNoise();
      engine::LimitRowStep(previous);
      EXPECT_TRUE(SameLayer(ref, img.pixels)) << "step " << step;
      // One step per inner row, and none for pictures under three rows.
      EXPECT_EQ(host.GetProgressPos() - before, std::max(0, size.height - 2));
    }
  // An isolated white pixel on black disappears.
  CQvImage dot(5, 5, 0, 0, 0);
  dot.basePixels[2 * dot.Stride() + 2 * 3 + 1] = 255;
  dot.RemoveNoise();
  // The white pixel is the only bright one among its nine, so its median is 0.
  for (long long i = 0; i < dot.LayerBytes(); ++i) EXPECT_EQ(dot.pixels[i], 0);
}

TEST(NoiseFilters, ShakeBlurAveragesWithThePartnerOrCopies) {
  ui::TestHost host;
  for (const auto& size : enginetest::kSizes) {
    for (int dx : {0, 1, -2, 5})
      for (int dy : {0, 1, -1, 3}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 3u * size.width + size.height);
        const Layer base(img, img.basePixels);
        Layer ref(img, img.pixels);
        for (int y = 0; y < size.height; ++y) {
          // Rows whose partner row y + dy falls outside the picture are left as they were.
          if (y + dy < 0 || y + dy >= size.height) continue;
          for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < 3; ++c) {
              const bool in = x - dx >= 0 && x - dx < size.width;
              // Averages with the base pixel dx to the left and dy down, truncated: at dx 1, dy 1,
              // pixel (3, 2) becomes (base(3, 2) + base(2, 3)) / 2. Where x - dx leaves the
              // picture, the base is copied.
              ref.at(x, y, c) = in ? static_cast<BYTE>((base.at(x, y, c) + base.at(x - dx, y + dy, c)) / 2)
                                   : base.at(x, y, c);
            }
        }
        img.ShakeBlur(dx, dy);
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << "dx " << dx << " dy " << dy;
      }
  }
}

TEST(NoiseFilters, BrightnessMaxAndMinMatchTheFullNeighbourhoodSearch) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 3}, {13, 11}, {31, 17}};
  for (const auto& size : sizes)
    for (int shape = -1; shape <= 9; ++shape)
      for (int radius : {0, 1, 2, 3, 6, 20})
        for (bool max : {true, false}) {
          CQvImage img;
          MakeImage(img, size.width, size.height, 17u * size.width + size.height + shape);
          const Layer ref = reference::Rank(img, radius, shape, max);
          const int before = host.GetProgressPos();
          if (max) img.BrightnessMax(radius, shape);
          else img.BrightnessMin(radius, shape);
          ASSERT_TRUE(SameLayer(ref, img.pixels))
              << (max ? "max" : "min") << " radius " << radius << " shape " << shape;
          const bool known = shape >= 0 && shape <= 8;
          EXPECT_EQ(host.GetProgressPos() - before, known ? size.height : 0);
        }
}

TEST(NoiseFilters, BrightnessWorkedCases) {
  ui::TestHost host;
  // A bright pixel spreads along the horizontal shape only.
  CQvImage line(5, 5, 0, 0, 0);
  line.basePixels[2 * line.Stride() + 2 * 3] = 200;
  line.BrightnessMax(1, 3);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(line.pixels[y * line.Stride() + x * 3], (y == 2 && x >= 1 && x <= 3) ? 200 : 0);
  // The minimum at a corner uses the 2 x 2 block inside the picture.
  CQvImage corner(4, 4, 100, 100, 100);
  corner.basePixels[1 * corner.Stride() + 1 * 3 + 2] = 7;     // inside the block of (0, 0)
  corner.basePixels[2 * corner.Stride() + 2 * 3 + 2] = 3;     // outside it
  corner.BrightnessMin(1, 1);
  // The red byte of (0, 0) takes 7 from (1, 1), not the 3 at (2, 2).
  EXPECT_EQ(corner.pixels[2], 7);
}
