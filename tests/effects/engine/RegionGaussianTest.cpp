/*
 * Checks the engine's region-limited Gaussian blurs (both passes, rows only, or columns only)
 * against a pixel-by-pixel reading of the same steps. The reading runs each pass over the region's
 * bounding rectangle and writes each pass's result back into the base. It then puts the original
 * base values back at rectangle pixels outside the region, but only in the output layer. The tests
 * cover concave, tiny and whole-picture polygons, rows of one colour, and a cancel that arrives
 * during the column pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CutRegion.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/GaussianReference.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::PlainGaussian;
using enginetest::SameLayer;
using enginetest::StoreByte;

namespace {

// Besides picking the passes, the enum value shifts the seed given to MakeImage, so each kind runs
// on a different picture.
enum Kind { kBoth, kRows, kColumns };

BOOL RunBlur(CQvImage& img, Kind kind, CRgn* region, CRect* rect, double sigma) {
  switch (kind) {
    case kBoth: return img.RegionBlur(region, rect, sigma);
    case kRows: return img.RegionBlurHorizontal(region, rect, sigma);
    default: return img.RegionBlurVertical(region, rect, sigma);
  }
}

struct Expected {
  Layer pixels;
  Layer base;
};

// The documented steps, one pixel at a time, on a rectangle inside the image.
Expected Reference(const CQvImage& img, Kind kind, const CRgn& region, CRect r, double sigma) {
  // Each pass reads only base, so within a pass every pixel sees unblurred neighbours. Copying
  // pixels into base after the row pass is what makes the column pass read the row-blurred values.
  const PlainGaussian g(sigma);
  Layer base(img, img.basePixels);
  // Keeps the unblurred bytes, which the last loop uses to restore pixels the region leaves out.
  const Layer saved = base;
  Layer pixels = base;  // pixels := basePixels, padding included
  const auto pass = [&](bool horizontal) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        for (int c = 0; c < 3; ++c) pixels.at(x, y, c) = StoreByte(g.At(base, x, y, c, horizontal));
    base = pixels;
  };
  if (kind != kColumns) pass(true);
  if (kind != kRows) pass(false);
  // This restores only the output layer: the returned base keeps the blurred values even at
  // rectangle pixels outside the region.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (!region.PtInRegion(x, y))
        for (int c = 0; c < 3; ++c) pixels.at(x, y, c) = saved.at(x, y, c);
  return {pixels, base};
}

using Cut = enginetest::CutRegion;

}  // namespace

TEST(RegionGaussian, MatchesThePlainPassesAndPutsBackTheOutside) {
  ui::TestHost host;
  const std::vector<std::vector<CPoint>> polygons = {
      {{2, 3}, {70, 5}, {40, 20}, {66, 36}, {5, 30}},  // concave, near the edges
      {{30, 10}, {33, 12}, {31, 14}},                   // a few pixels
      {{0, 0}, {80, 0}, {80, 40}, {0, 40}},             // the whole picture
  };
  for (const auto& points : polygons)
    for (Kind kind : {kBoth, kRows, kColumns})
      for (double sigma : {0.7, 2.0, 3.0}) {
        Cut cut(points);
        CQvImage img;
        MakeImage(img, 80, 40, 3 + kind);
        // The reading clamps the rectangle to the picture, while the engine gets the unclamped one
        // (reset below). The engine therefore has to keep to the image bounds itself.
        CRect rect = cut.rect;
        rect.right = std::min(rect.right, img.width);
        rect.bottom = std::min(rect.bottom, img.height);
        const Expected expected = Reference(img, kind, cut.region, rect, sigma);
        // Taken before the blur, because the engine overwrites basePixels with its pass results.
        const Layer before(img, img.basePixels);
        rect = cut.rect;
        EXPECT_TRUE(RunBlur(img, kind, &cut.region, &rect, sigma));
        ASSERT_TRUE(SameLayer(expected.pixels, img.pixels)) << "kind " << kind << " sigma " << sigma;
        ASSERT_TRUE(SameLayer(expected.base, img.basePixels)) << "base, kind " << kind;
        // Outside the region (in the rectangle or not) nothing changed.
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x)
            if (!cut.region.PtInRegion(x, y) || x >= rect.right || y >= rect.bottom) {
              for (int c = 0; c < 3; ++c)
                ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + c], before.at(x, y, c)) << x << ", " << y;
            }
      }
  // Checked once after all 27 runs per polygon: no run may post a message.
  EXPECT_TRUE(host.messages.empty());
}

TEST(RegionGaussian, FlatAreasAndSingleColourRows) {
  ui::TestHost host;
  Cut cut({{0, 0}, {50, 0}, {50, 30}, {0, 30}});
  CQvImage img;
  MakeImage(img, 50, 30, 1);
  // Each row one colour: the horizontal blur keeps it (or one less), the vertical one mixes.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) img.basePixels[y * img.Stride() + x * 3 + c] = static_cast<BYTE>(y * 8);
  // basePixels is restored before every call because each blur leaves its pass result there.
  std::vector<BYTE> rows(img.basePixels, img.basePixels + img.LayerBytes());
  for (double sigma : {3.0, 5.0, 30.0}) {
    std::memcpy(img.basePixels, rows.data(), rows.size());
    CRect rect = cut.rect;
    EXPECT_TRUE(img.RegionBlurHorizontal(&cut.region, &rect, sigma));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const int v = img.pixels[y * img.Stride() + x * 3];
        // Along a row of one value the weights sum to the pixel itself. Only rounding can take it
        // one lower, even with sigma 30, whose reach passes both edges.
        ASSERT_TRUE(v == y * 8 || v == y * 8 - 1) << x << ", " << y << ": " << v;
      }
    std::memcpy(img.basePixels, rows.data(), rows.size());
    rect = cut.rect;
    EXPECT_TRUE(img.RegionBlurVertical(&cut.region, &rect, sigma));
    EXPECT_GT(img.pixels[0], 0);  // the bottom row of 0 takes in brighter rows
  }
}

TEST(RegionGaussian, CancelInTheColumnPassLeavesTheRowBlurInBase) {
  Cut cut({{4, 4}, {60, 6}, {50, 30}, {8, 28}});
  CQvImage img;
  MakeImage(img, 64, 34, 8);
  CRect rect = cut.rect;
  // rowsOnly.base is what the base holds after the row pass alone, the state a cancelled column
  // pass must leave.
  const Expected rowsOnly = Reference(img, kRows, cut.region, rect, 2.0);
  ui::TestHost host;
  // Save and row passes run one frame per rectangle row; the fourth column's frame cancels.
  host.clearProcessingAfterPumps = 2 * rect.Height() + 4;
  // A cancel makes the call return FALSE and post exactly one message.
  EXPECT_FALSE(img.RegionBlur(&cut.region, &rect, 2.0));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  EXPECT_TRUE(SameLayer(rowsOnly.base, img.basePixels));
}
