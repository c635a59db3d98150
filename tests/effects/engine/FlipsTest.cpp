/*
 * Checks the three flips of CQvImage against a mirror built pixel by pixel from the base layer,
 * under three row-step limits. It then makes the flipped result the base with BackupPixels and
 * flips again, expecting the original pixels back. RunFlip maps the Flip value onto the image's
 * own flip methods. A second test flips one-pixel-thin images along their short axis, where
 * mirroring has nothing to move.
 */
#include <gtest/gtest.h>

#include "effects/engine/RowSteps.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

enum Flip { Vertical, Horizontal, Both };

void RunFlip(CQvImage& img, Flip f) {
  if (f == Vertical) img.FlipVertical();
  if (f == Horizontal) img.FlipHorizontal();
  if (f == Both) img.FlipBoth();
}

}  // namespace

// At every vector step, on widths that reach the 4- and 16-pixel paths.
TEST(Flips, CopyTheMirroredPixelAndComeBackWhenRunTwice) {
  ui::TestHost host;
  std::vector<enginetest::Size> sizes = enginetest::SizesWithVectorWidths();
  sizes.insert(sizes.end(), {{6, 2}, {70, 3}, {131, 2}});
  for (int step : {64, 16, 1}) {
    const int previous = engine::LimitRowStep(step);
    for (Flip f : {Vertical, Horizontal, Both}) {
      for (const auto& size : sizes) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 31u * size.width + size.height);
        const Layer base(img, img.basePixels);
        Layer expected(img, img.pixels);
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x) {
            // Vertical keeps x and mirrors y, Horizontal keeps y and mirrors x, and Both mirrors
            // the two; with width 6, x 0 reads source column 5.
            const int sx = f == Vertical ? x : img.width - 1 - x;
            const int sy = f == Horizontal ? y : img.height - 1 - y;
            for (int c = 0; c < 3; ++c) expected.at(x, y, c) = base.at(sx, sy, c);
          }
        RunFlip(img, f);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << "flip " << f << ", step " << step;

        // As the commands do: the result becomes the base, flipped again.
        img.BackupPixels();
        RunFlip(img, f);
        // The expected copy comes from the base layer, so its padding holds the base's bytes; the
        // flipped pixels must still hold the kUnwritten marker between width * 3 and the stride,
        // so that marker is written into the copy before comparing.
        Layer original = base;
        for (int y = 0; y < img.height; ++y)  // padding of pixels is the marker
          for (long long i = img.width * 3LL; i < img.Stride(); ++i)
            original.bytes[y * img.Stride() + i] = enginetest::kUnwritten;
        EXPECT_TRUE(SameLayer(original, img.pixels)) << "flip " << f << " twice";
      }
    }
    engine::LimitRowStep(previous);
  }
}

TEST(Flips, ThinImagesAlongTheAxisStayUnchanged) {
  CQvImage row;
  // A 7 by 1 row under a vertical flip and a 1 by 6 column under a horizontal flip mirror each
  // pixel onto itself, so pixels must equal basePixels over the width * 3 bytes of each row.
  MakeImage(row, 7, 1, 5);
  row.FlipVertical();
  CQvImage column;
  MakeImage(column, 1, 6, 6);
  column.FlipHorizontal();
  for (CQvImage* img : {&row, &column})
    for (int y = 0; y < img->height; ++y)
      for (int i = 0; i < img->width * 3; ++i)
        EXPECT_EQ(img->pixels[y * img->Stride() + i], img->basePixels[y * img->Stride() + i]);
}
