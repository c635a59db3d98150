#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

double Y(const Layer& l, int x, int y) {
  return 0.11 * l.at(x, y, 0) + 0.59 * l.at(x, y, 1) + 0.30 * l.at(x, y, 2);
}

struct Colours {
  BYTE dark[3], middle[3], light[3];
  Colours(COLORREF ink, COLORREF paper) {
    const BYTE i[3] = {GetBValue(ink), GetGValue(ink), GetRValue(ink)};
    const BYTE p[3] = {GetBValue(paper), GetGValue(paper), GetRValue(paper)};
    for (int c = 0; c < 3; ++c) {
      dark[c] = i[c];
      light[c] = p[c];
      middle[c] = static_cast<BYTE>((i[c] + p[c]) / 2);
    }
  }
};

void Put(Layer& l, int x, int y, const BYTE* bgr) {
  for (int c = 0; c < 3; ++c) l.at(x, y, c) = bgr[c];
}

void CopyPixel(Layer& l, int tx, int ty, int sx, int sy) {
  for (int c = 0; c < 3; ++c) l.at(tx, ty, c) = l.at(sx, sy, c);
}

Layer OrderedReference(const CQvImage& img, const Colours& k) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int v = static_cast<int>(Y(base, x, y));
      Put(out, x, y, v > kBayer[(y % 4) * 4 + x % 4] ? k.light : k.dark);
    }
  return out;
}

// Pixel by pixel, every neighbour's error read from the two layers as they
// stand, summed in the program's order (row y-2, row y-1, then the own row).
Layer DiffusionReference(const CQvImage& img, const Colours& k, bool three) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int w = img.width, h = img.height;
  struct N { int dx, dy, weight; };
  const N order[12] = {{-2, -2, 1}, {-1, -2, 3}, {0, -2, 5}, {1, -2, 3}, {2, -2, 1},
                       {-2, -1, 3}, {-1, -1, 5}, {0, -1, 7}, {1, -1, 5}, {2, -1, 3},
                       {-2, 0, 5},  {-1, 0, 7}};
  if (h > 4 && w > 4)
    for (int y = 2; y <= h - 3; ++y)
      for (int x = 2; x <= w - 3; ++x) {
        double s = 0;
        for (const auto& n : order)
          s += n.weight * (Y(base, x + n.dx, y + n.dy) - Y(out, x + n.dx, y + n.dy));
        const int v = static_cast<int>(Y(base, x, y) + s * (1.0 / 48));
        if (three) Put(out, x, y, v >= 171 ? k.light : v > 85 ? k.middle : k.dark);
        else Put(out, x, y, v < 128 ? k.dark : k.light);
      }
  if (w < 4 || h < 4) {  // kept as the input picture
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(out, x, y, &base.bytes[y * base.stride + x * 3]);
    return out;
  }
  for (int x = 0; x < w; ++x) {
    CopyPixel(out, x, 0, x, 2);
    CopyPixel(out, x, 1, x, 3);
    CopyPixel(out, x, h - 2, x, h - 4);
    CopyPixel(out, x, h - 1, x, h - 3);
  }
  for (int y = 0; y < h; ++y) {
    CopyPixel(out, 0, y, 2, y);
    CopyPixel(out, 1, y, 3, y);
    CopyPixel(out, w - 2, y, w - 4, y);
    CopyPixel(out, w - 1, y, w - 3, y);
  }
  return out;
}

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
  const Colours k(ink, op >= TwoOrdered ? paper : RGB(255, 255, 255));
  if (op == SingleOrdered || op == TwoOrdered) return OrderedReference(img, k);
  return DiffusionReference(img, k, op == SingleThree || op == TwoThree);
}

void CopyBaseToPixels(CQvImage& img) {
  for (int y = 0; y < img.height; ++y)
    for (int i = 0; i < img.width * 3; ++i) img.pixels[y * img.Stride() + i] = img.basePixels[y * img.Stride() + i];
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
        if (grey == 128) EXPECT_EQ(l, kBayer[(y % 4) * 4 + x % 4] <= 112);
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
