/*
 * Checks four glow effects against a reference built from the same picture. Prepare repeats the
 * spray, snapshot and six convolutions on a copy to get the blurred layer, and the expected pixels
 * mix that layer with the picture channel by channel. The reference image and the tested image are
 * made with the same MakeImage seed, so the spray has to give the same result on equal input for
 * the layers to match. The second test uses a uniform picture and checks fixed values at its
 * centre.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

using Operation = void (CQvImage::*)(int);

const short kPyramid[121] = {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1, 2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2, 2, 3, 4, 4, 5,
                             5, 5, 4, 4, 3, 2, 3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3, 3, 4, 5, 6, 7, 7, 7, 6, 5, 4,
                             3, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3, 3, 4, 4, 5,
                             6, 6, 6, 5, 4, 4, 3, 2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2, 2, 2, 3, 4, 4, 4, 4, 4, 3,
                             2, 2, 1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1};

// The picture as it comes in, the prepared blurred spray, step by step.
void Prepare(const Layer& picture, int spread, Layer& blurred) {
  CQvImage img;
  img.width = picture.width, img.height = picture.height, img.bytesPerPixel = 3;
  img.pixels = img.AllocLayer(false);
  std::memcpy(img.pixels, picture.bytes.data(), picture.bytes.size());
  img.BackupPixels();
  img.Spray(spread);
  // The blurred layer is read from overPixels after the six convolutions over the snapshot, not
  // from pixels.
  img.SnapshotOver();
  for (int i = 0; i < 6; ++i) img.ConvolveOver(kPyramid, 11, 472);
  blurred = Layer(img, img.overPixels);
}

// Luminance weights channel 0 by 0.11, channel 1 by 0.59 and channel 2 by 0.30. Haze and Dull
// compare this value between the picture and the blurred layer.
double Y(const Layer& l, int x, int y) { return 0.11 * l.at(x, y, 0) + 0.59 * l.at(x, y, 1) + 0.30 * l.at(x, y, 2); }

TEST(Glows, BlendTheBlurredSprayWithThePicture) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  enum { kPearl, kHaze, kDull, kSoft };
  const Operation ops[] = {&CQvImage::Pearl, &CQvImage::Haze, &CQvImage::Dull, &CQvImage::SoftGlow};
  for (const auto& size : {enginetest::Size{1, 1}, {3, 2}, {13, 11}, {30, 17}})
    for (int spread : {1, 10}) {
      CQvImage probe;
      // Widths 1, 3, 13 and 30 are each tried at spread 1 and 10. The seed 4 + width is reused for
      // the tested image below, so both start from the same picture.
      MakeImage(probe, size.width, size.height, 4u + size.width);
      std::memcpy(probe.pixels, probe.basePixels, static_cast<std::size_t>(probe.LayerBytes()));
      const Layer picture(probe, probe.pixels);
      Layer b;
      Prepare(picture, spread, b);
      for (int op = 0; op < 4; ++op) {
        Layer expected = picture;
        for (int y = 0; y < size.height; ++y)
          for (int x = 0; x < size.width; ++x) {
            // Haze keeps the picture where it is brighter than the blurred layer and Dull where it
            // is darker. Equal luminance takes the blurred pixel in both.
            const bool keepO = (op == kHaze && Y(picture, x, y) > Y(b, x, y)) || (op == kDull && Y(picture, x, y) < Y(b, x, y));
            for (int k = 0; k < 3; ++k) {
              const int d = std::abs(picture.at(x, y, k) - b.at(x, y, k));
              // Pearl inverts the absolute difference and SoftGlow is the difference itself. For
              // picture 200 and blurred 150, Pearl gives 205 and SoftGlow gives 50.
              expected.at(x, y, k) = op == kPearl  ? BYTE(255 - d)
                                     : op == kSoft ? BYTE(d)
                                     : keepO       ? picture.at(x, y, k)
                                                   : b.at(x, y, k);
            }
          }
        CQvImage img;
        MakeImage(img, size.width, size.height, 4u + size.width);
        std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
        // The base is freed here, and the checks below expect both the base and the over layer to
        // be null once the operation ends.
        CQvImage::FreeLayer(img.basePixels);
        img.overPixels = img.AllocLayer(true);  // any over layer is replaced and dropped
        (img.*ops[op])(spread);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << "operation " << op << " spread " << spread;
        EXPECT_EQ(img.overPixels, nullptr);
        EXPECT_EQ(img.basePixels, nullptr);
      }
    }
}

TEST(Glows, UniformInteriorAndPearlPlusSoftGlow) {
  ui::TestHost host;
  CQvImage pearl, soft, haze;
  for (CQvImage* img : {&pearl, &soft, &haze}) {
    MakeImage(*img, 40, 40, 6);
    enginetest::FillBaseColor(*img, 90, 140, 30);
    std::memcpy(img->pixels, img->basePixels, static_cast<std::size_t>(img->LayerBytes()));
  }
  pearl.Pearl(10);
  soft.SoftGlow(10);
  haze.Haze(10);
  for (long long i = 0; i < pearl.LayerBytes(); ++i) {
    // Only the 120 bytes of each row (40 pixels times 3 channels) are compared; anything further
    // along the stride is skipped.
    if (i % pearl.Stride() >= 120) continue;
    // Pearl is 255 - d and SoftGlow is d for each channel, so their sum is 255 wherever both see
    // the same blurred layer.
    EXPECT_EQ(pearl.pixels[i] + soft.pixels[i], 255);
  }
  const BYTE* centre = pearl.pixels + 20 * pearl.Stride() + 20 * 3;
  // A value of 255 here means there is no difference between the picture and the blurred layer at
  // the centre.
  EXPECT_EQ(centre[0], 255);
  // On a uniform picture Haze keeps the base colour: 90 in channel 0 and 140 in channel 1 at pixel
  // 20 of row 20.
  EXPECT_EQ(haze.pixels[20 * haze.Stride() + 60], 90);
  EXPECT_EQ(haze.pixels[20 * haze.Stride() + 61], 140);
}

}  // namespace
