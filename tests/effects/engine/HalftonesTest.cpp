/*
 * Tests ordered dithering and four error-diffusion effects on CQvImage. Ordered dither is checked
 * with worked counts and against a per-pixel threshold taken from a repeating n x n matrix. Error
 * diffusion is compared with reference::ErrorDiffusion, both after NormalFlow and with pixels left
 * stale, along with the progress each effect reports.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/FilterReferences.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// A 4 x 4 threshold matrix read row by row and indexed as (y % 4) * 4 + x % 4.
const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

using reference::Diffusion;
using reference::DiffusionColor;
using reference::DiffusionMono;
using reference::ThreeColor;
using reference::ThreeMono;

void RunOp(CQvImage& img, Diffusion op) {
  switch (op) {
    case DiffusionMono: img.ErrorDiffusionMono(); break;
    case DiffusionColor: img.ErrorDiffusionColor(); break;
    case ThreeColor: img.ThreeLevelColor(); break;
    case ThreeMono: img.ThreeLevelMono(); break;
  }
}

// As the effect commands leave it: pixels holds the picture, copied to base.
void NormalFlow(CQvImage& img) {
  // Freeing and reallocating gives a fresh layer before the copy, so none of the earlier pixels
  // remain.
  CQvImage::FreeLayer(img.pixels);
  img.pixels = img.AllocLayer(false);
  std::memcpy(img.pixels, img.basePixels, static_cast<size_t>(img.LayerBytes()));
}

int CountWhite(const CQvImage& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += img.pixels[y * img.Stride() + x * 3] == 255;
  return n;
}

}  // namespace

TEST(Halftones, OrderedDitherWorkedCases) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000);
  struct Case { BYTE grey; int white; };
  // Seven of the sixteen thresholds lie below 100, so grey 100 on 8 x 8 has 7 white pixels in each
  // of four tiles. Greys 241 and 255 pass the largest threshold 240 everywhere, while 240 fails it
  // once per tile, giving 64 - 4 = 60.
  for (const Case& c : {Case{100, 7 * 4}, Case{0, 0}, Case{241, 64}, Case{255, 64}, Case{240, 60}}) {
    CQvImage img(8, 8, c.grey, c.grey, c.grey);
    img.OrderedDitherMono(kBayer, 4);
    EXPECT_EQ(CountWhite(img), c.white) << "grey " << int(c.grey);
  }
  // Five 8-row images advance progress by one step per row.
  EXPECT_EQ(host.GetProgressPos(), 5 * 8);
  // Anchored at the bottom-left pixel: threshold 0 there, 128 to its right.
  CQvImage anchor(4, 4, 10, 10, 10);
  anchor.OrderedDitherMono(kBayer, 4);
  EXPECT_EQ(anchor.pixels[0], 255);
  EXPECT_EQ(anchor.pixels[3], 0);
  // Pure red stays pure red.
  CQvImage red(5, 5, 255, 0, 0);
  red.OrderedDitherColor(kBayer, 4);
  // Each channel is compared on its own: 255 passes every threshold and 0 passes none, because the
  // test is strict.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const BYTE* p = red.pixels + y * red.Stride() + x * 3;
      EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 255);
    }
}

TEST(Halftones, OrderedDitherMatchesThePerPixelThreshold) {
  ui::TestHost host;
  const int odd[9] = {10, 200, 90, 250, 0, 130, 60, 170, 30};
  for (const auto& size : enginetest::kSizes)
    for (bool mono : {true, false})
      for (int n : {3, 4, 0}) {
        // n = 0 skips the reference loop, so the layer must come out unchanged; n = 3 uses the odd
        // 3 x 3 matrix.
        const int* matrix = n == 3 ? odd : kBayer;
        CQvImage img;
        MakeImage(img, size.width, size.height, 13u * size.width + size.height);
        const Layer base(img, img.basePixels);
        Layer ref(img, img.pixels);
        for (int y = 0; y < size.height && n > 0; ++y)
          for (int x = 0; x < size.width; ++x) {
            const int t = matrix[(y % n) * n + x % n];
            // Grey is truncated before the comparison, so 100.9 against threshold 100 is not above
            // it.
            const int g = static_cast<int>(reference::Grey(base, x, y));
            for (int c = 0; c < 3; ++c) ref.at(x, y, c) = (mono ? g : base.at(x, y, c)) > t ? 255 : 0;
          }
        if (mono) img.OrderedDitherMono(matrix, n);
        else img.OrderedDitherColor(matrix, n);
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << (mono ? "mono" : "colour") << " n " << n;
      }
}

TEST(Halftones, ErrorDiffusionMatchesTheLiteralReading) {
  ui::TestHost host;
  host.SetProgressRange(0, 100000);
  const enginetest::Size sizes[] = {{1, 1}, {4, 4}, {5, 5}, {6, 5}, {7, 9}, {13, 11}, {40, 23}};
  for (Diffusion op : {DiffusionMono, DiffusionColor, ThreeColor, ThreeMono})
    for (const auto& size : sizes)
      for (bool normalFlow : {true, false}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 7u * size.width + size.height + op);
        // Without NormalFlow, pixels keeps the different content MakeImage left there, and the
        // result must still match.
        if (normalFlow) NormalFlow(img);
        const Layer ref = reference::ErrorDiffusion(img, op);
        const int before = host.GetProgressPos();
        RunOp(img, op);
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << "op " << op << (normalFlow ? "" : " with stale pixels");
        // Progress counts height - 4 rows per pass once both sides reach 5, and nothing otherwise.
        // The colour effects take three passes, so 7 x 9 in colour adds 3 x 5 = 15.
        const int rows = size.width >= 5 && size.height >= 5 ? size.height - 4 : 0;
        const int passes = op == DiffusionColor || op == ThreeColor ? 3 : 1;
        EXPECT_EQ(host.GetProgressPos() - before, passes * rows);
      }
}

TEST(Halftones, ErrorDiffusionOnUniformImages) {
  ui::TestHost host;
  for (Diffusion op : {DiffusionMono, DiffusionColor, ThreeColor, ThreeMono})
    for (BYTE v : {0, 255}) {
      CQvImage img(9, 8, v, v, v);
      NormalFlow(img);
      RunOp(img, op);
      for (int y = 0; y < 8; ++y)
        for (int i = 0; i < 27; ++i) ASSERT_EQ(img.pixels[y * img.Stride() + i], v) << "op " << op;
    }
  CQvImage three(12, 10, 128, 128, 128);
  NormalFlow(three);
  // Mid grey 128 stays 128 under the three-level mono effect.
  three.ThreeLevelMono();
  for (int y = 0; y < 10; ++y)
    for (int i = 0; i < 36; ++i) ASSERT_EQ(three.pixels[y * three.Stride() + i], 128);
  CQvImage two(12, 10, 128, 128, 128);
  NormalFlow(two);
  two.ErrorDiffusionMono();
  const int white = CountWhite(two);
  EXPECT_GT(white, 0);
  EXPECT_LT(white, 120);
  // On the uniform 128 picture the pattern repeats every two pixels along each row, at least
  // across the first four.
  for (int y = 0; y < 10; ++y) {
    const BYTE* row = two.pixels + y * two.Stride();
    EXPECT_EQ(row[0], row[6]);
    EXPECT_EQ(row[3], row[9]);
  }
}
