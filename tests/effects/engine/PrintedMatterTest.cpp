#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CatalogueReferences.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::CopyBaseToPixels;
using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

enum Op { SingleOrdered, SingleDiffusion, SingleThree, TwoOrdered, TwoDiffusion, TwoThree };

void RunOp(CQvImage& img, Op op, COLORREF ink, COLORREF paper) {
  switch (op) {
    case SingleOrdered: img.PrintSingleColorOrdered(kBayer, 4, ink); break;
    case SingleDiffusion: img.PrintSingleColorDiffusion(ink); break;
    case SingleThree: img.PrintSingleColorThreeLevel(ink); break;
    case TwoOrdered: img.PrintTwoColorOrdered(kBayer, 4, ink, paper); break;
    case TwoDiffusion: img.PrintTwoColorDiffusion(ink, paper); break;
    case TwoThree: img.PrintTwoColorThreeLevel(ink, paper); break;
  }
}

Layer ReferenceOf(const CQvImage& img, Op op, COLORREF ink, COLORREF paper) {
  const catalogue_reference::PrintColours k(ink, op >= TwoOrdered ? paper : RGB(255, 255, 255));
  if (op == SingleOrdered || op == TwoOrdered) return catalogue_reference::PrintOrdered(img, kBayer, 4, k);
  return catalogue_reference::PrintDiffusion(img, k, op == SingleThree || op == TwoThree);
}

int Steps(Op op, int h) {
  if (op == SingleOrdered || op == TwoOrdered) return h;
  return h > 4 ? h - 4 : 0;
}

}  // namespace

TEST(PrintedMatter, EveryOperationMatchesTheReference) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {3, 3}, {2, 7}, {7, 2}, {3, 9}, {9, 3}, {4, 4},
                                    {4, 9}, {9, 4}, {5, 5}, {6, 5}, {13, 11}, {41, 30}};
  const COLORREF inks[] = {RGB(20, 40, 160), RGB(255, 255, 255), RGB(0, 0, 0)};
  for (int op = SingleOrdered; op <= TwoThree; ++op)
    for (const auto& size : sizes)
      for (COLORREF ink : inks) {
        const COLORREF paper = RGB(250, 230, 181);
        CQvImage img;
        MakeImage(img, size.width, size.height, 23u * size.width + size.height + ink % 7);
        CopyBaseToPixels(img);
        const Layer expected = ReferenceOf(img, static_cast<Op>(op), ink, paper);
        const int before = host.GetProgressPos();
        RunOp(img, static_cast<Op>(op), ink, paper);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << "op " << op << " ink " << ink;
        EXPECT_EQ(host.GetProgressPos() - before, Steps(static_cast<Op>(op), size.height));
      }
}

// The errors of the undecided border come from the pixels layer as it is:
// without the command's copy (a fresh zero layer) they are not zero, and
// the result still follows the literal reading.
TEST(PrintedMatter, DiffusionReadsTheBorderFromThePixelsLayer) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 12, 10, 31, false);
  img.EnsurePixels();
  const Layer expected = ReferenceOf(img, TwoDiffusion, RGB(0, 0, 90), RGB(255, 240, 200));
  img.PrintTwoColorDiffusion(RGB(0, 0, 90), RGB(255, 240, 200));
  EXPECT_TRUE(SameLayer(expected, img.pixels));
}

TEST(PrintedMatter, WorkedNumbers) {
  EXPECT_EQ(0.11 * 126 + 0.59 * 126 + 0.30 * 126, 125.99999999999999);
  ui::TestHost host;
  const COLORREF ink = RGB(10, 20, 30), paper = RGB(200, 100, 50);
  const BYTE inkBgr[3] = {30, 20, 10}, paperBgr[3] = {50, 100, 200}, middleBgr[3] = {40, 60, 105};
  auto pixel = [](const CQvImage& img, int x, int y) { return img.pixels + y * img.Stride() + x * 3; };
  auto is = [](const BYTE* p, const BYTE* bgr) { return p[0] == bgr[0] && p[1] == bgr[1] && p[2] == bgr[2]; };
  // Ordered: white exceeds every threshold, black none, grey 128 exceeds
  // the eight thresholds up to 112, grey 126 (v = 125) the same eight.
  for (int grey : {255, 0, 128, 126}) {
    CQvImage img;
    MakeImage(img, 8, 8, 1);
    enginetest::FillBaseColor(img, grey, grey, grey);
    img.PrintTwoColorOrdered(kBayer, 4, ink, paper);
    int light = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool l = is(pixel(img, x, y), paperBgr);
        EXPECT_TRUE(l || is(pixel(img, x, y), inkBgr));
        if (grey == 128) {
          EXPECT_EQ(l, kBayer[(y % 4) * 4 + x % 4] <= 112);
        }
        light += l;
      }
    EXPECT_EQ(light, grey == 255 ? 64 : grey == 0 ? 0 : 32) << grey;
  }
  // Diffusion of black and white, and the first decided pixel of grey 128
  // in three levels, which takes the half tone.
  for (int grey : {0, 255, 128}) {
    CQvImage img;
    MakeImage(img, 9, 8, 2);
    enginetest::FillBaseColor(img, grey, grey, grey);
    CopyBaseToPixels(img);
    if (grey == 128) {
      img.PrintTwoColorThreeLevel(ink, paper);
      EXPECT_TRUE(is(pixel(img, 2, 2), middleBgr));
      continue;
    }
    img.PrintTwoColorDiffusion(ink, paper);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 9; ++x) EXPECT_TRUE(is(pixel(img, x, y), grey ? paperBgr : inkBgr));
  }
  // White ink on white paper turns the picture white, half tone included.
  CQvImage white;
  MakeImage(white, 10, 9, 3);
  CopyBaseToPixels(white);
  white.PrintSingleColorThreeLevel(RGB(255, 255, 255));
  for (int y = 0; y < 9; ++y)
    for (int i = 0; i < 30; ++i) ASSERT_EQ(white.pixels[y * white.Stride() + i], 255);
}

// A 4 x 4 picture has nothing to decide; the border copies fold it onto its
// inner four pixels. Smaller pictures keep the input, even in a fresh layer.
TEST(PrintedMatter, SmallPicturesStayInsideTheLayer) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 4, 4, 5);
  CopyBaseToPixels(img);
  const Layer base(img, img.basePixels);
  img.PrintSingleColorDiffusion(RGB(0, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(img.pixels[y * img.Stride() + x * 3 + c], base.at(2 + x % 2, 2 + y % 2, c));
  for (const auto& size : {enginetest::Size{3, 3}, {1, 1}, {3, 12}, {12, 2}}) {
    CQvImage tiny;
    MakeImage(tiny, size.width, size.height, 6, false);
    tiny.PrintTwoColorThreeLevel(RGB(0, 0, 0), RGB(255, 255, 255));
    for (int y = 0; y < size.height; ++y)
      for (int i = 0; i < size.width * 3; ++i)
        ASSERT_EQ(tiny.pixels[y * tiny.Stride() + i], tiny.basePixels[y * tiny.Stride() + i]);
  }
}
