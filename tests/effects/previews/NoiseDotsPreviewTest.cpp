/*
 * Tests PaintNoiseDots, which takes the dot colour as red, green and blue, then a dot size, a
 * spacing and a random flag. In grid mode the dots start at the top-left and repeat every spacing
 * pixels. In random mode the preview reseeds with 0 and draws one number per pixel. Each dot is a
 * size-by-size square clipped at the region's edges. A size or spacing below 1 leaves the region
 * untouched.
 */
#include "effects/previews/NoiseDotsPreview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Random.h"
#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::RandomRegion;

// Region pixels are stored blue, green, red, so red is compared at index 2 and blue at index 0.
bool IsColour(const preview::Region& r, int x, int y, BYTE red, BYTE green, BYTE blue) {
  const BYTE* p = r.At(x, y);
  return p[0] == blue && p[1] == green && p[2] == red;
}

TEST(NoiseDotsPreview, GridFromTheTopLeft) {
  const preview::Region src = RandomRegion(250, 130, 2u);
  preview::Region shown = src;
  preview::PaintNoiseDots(shown, 1, 2, 3, 1, 100, false);
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const bool dot = x % 100 == 0 && y % 100 == 0;
      // With size 1 and spacing 100, the 250 x 130 region gets exactly six dots, at x 0, 100 and
      // 200 on rows 0 and 100. Each dot pixel must equal the one at (0, 0), and every other pixel
      // must keep its source value.
      ASSERT_EQ(std::equal(shown.At(x, y), shown.At(x, y) + 3, dot ? shown.At(0, 0) : src.At(x, y)), true);
      if (dot) {
        ASSERT_TRUE(IsColour(shown, x, y, 1, 2, 3));
      }
    }
  // Size 10 every 10 pixels covers everything, the dots at the edges cut.
  preview::Region full = RandomRegion(37, 23, 3u);
  preview::PaintNoiseDots(full, 9, 8, 7, 10, 10, false);
  for (int y = 0; y < full.height; ++y)
    for (int x = 0; x < full.width; ++x) ASSERT_TRUE(IsColour(full, x, y, 9, 8, 7));
}

TEST(NoiseDotsPreview, RandomDotsDrawOneNumberPerPixelFromSeedZero) {
  const preview::Region src = RandomRegion(40, 30, 4u);
  preview::Region expected = src;
  // The expected dots follow the same draw order: row by row, one rand() per pixel, and a dot in
  // one case out of ten. Each dot is a 3 x 3 square reaching right and down from its pixel,
  // clipped at 40 x 30.
  crt::srand(0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (crt::rand() % 10 == 0)
        for (int v = y; v < std::min(30, y + 3); ++v)
          for (int u = x; u < std::min(40, x + 3); ++u) {
            BYTE* p = expected.At(u, v);
            p[0] = 30, p[1] = 20, p[2] = 10;
          }
  // Seeding with something other than 0 shows that the result does not depend on the caller's
  // generator state.
  crt::srand(1234);  // the preview reseeds
  preview::Region shown = src;
  preview::PaintNoiseDots(shown, 10, 20, 30, 3, 10, true);
  EXPECT_TRUE(previewtest::Same(expected, shown));
}

// Size 0, spacing 0 and a negative spacing are each tried in both modes, and every one must leave
// the source unchanged.
TEST(NoiseDotsPreview, SizeOrCoarsenessBelowOnePaintsNothing) {
  const preview::Region src = RandomRegion(20, 20, 5u);
  for (bool random : {false, true})
    for (auto [size, coarseness] : {std::pair{0, 10}, {3, 0}, {2, -5}}) {
      preview::Region shown = src;
      preview::PaintNoiseDots(shown, 255, 255, 255, size, coarseness, random);
      EXPECT_TRUE(previewtest::Same(src, shown));
    }
}

}  // namespace
