#include <gtest/gtest.h>

#include <cstring>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

double Grey(const Layer& l, int x, int y) {
  return 0.30 * l.at(x, y, 2) + 0.59 * l.at(x, y, 1) + 0.11 * l.at(x, y, 0);
}

enum Op { DiffusionMono, DiffusionColor, ThreeColor, ThreeMono };

void RunOp(CQvImage& img, Op op) {
  switch (op) {
    case DiffusionMono: img.ErrorDiffusionMono(); break;
    case DiffusionColor: img.ErrorDiffusionColor(); break;
    case ThreeColor: img.ThreeLevelColor(); break;
    case ThreeMono: img.ThreeLevelMono(); break;
  }
}

// Error diffusion read literally: each pixel recomputes its twelve errors
// from the two layers as they are at that moment.
Layer ReferenceDiffusion(const CQvImage& img, Op op) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int w = img.width, h = img.height;
  if (w < 5 || h < 5) return out;
  const bool mono = op == DiffusionMono || op == ThreeMono;
  const bool three = op == ThreeColor || op == ThreeMono;
  static const int kW[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
  for (int channel = 0; channel < (mono ? 1 : 3); ++channel) {
    auto val = [&](const Layer& l, int x, int y) -> double {
      return mono ? Grey(l, x, y) : l.at(x, y, channel);
    };
    for (int y = 2; y <= h - 3; ++y)
      for (int x = 2; x <= w - 3; ++x) {
        double sum = 0;
        int isum = 0;
        for (int row = 0; row < 3; ++row)
          for (int k = 0; k < (row == 2 ? 2 : 5); ++k) {
            const int nx = x - 2 + k, ny = y - 2 + row;
            if (mono) sum += kW[row][k] * (val(base, nx, ny) - val(out, nx, ny));
            else isum += kW[row][k] * (base.at(nx, ny, channel) - out.at(nx, ny, channel));
          }
        const double v = mono ? val(base, x, y) + sum * 0.020833333333333332
                              : base.at(x, y, channel) + isum * 0.020833333333333332;
        const int q = static_cast<int>(v);
        const BYTE level = three ? (q >= 171 ? 255 : q <= 85 ? 0 : 128) : (q < 128 ? 0 : 255);
        for (int c = 0; c < 3; ++c)
          if (mono || c == channel) out.at(x, y, c) = level;
      }
    auto copy = [&](int tx, int ty, int sx, int sy) {
      for (int c = 0; c < 3; ++c)
        if (mono) out.at(tx, ty, c) = out.at(sx, sy, 0);
        else if (c == channel) out.at(tx, ty, c) = out.at(sx, sy, c);
    };
    for (int x = 0; x < w; ++x) {
      copy(x, 0, x, 2);
      copy(x, 1, x, 3);
      copy(x, h - 2, x, h - 4);
      copy(x, h - 1, x, h - 3);
    }
    for (int y = 0; y < h; ++y) {
      copy(0, y, 2, y);
      copy(1, y, 3, y);
      copy(w - 2, y, w - 4, y);
      copy(w - 1, y, w - 3, y);
    }
  }
  return out;
}

// As the effect commands leave it: pixels holds the picture, copied to base.
void NormalFlow(CQvImage& img) {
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
  for (const Case& c : {Case{100, 7 * 4}, Case{0, 0}, Case{241, 64}, Case{255, 64}, Case{240, 60}}) {
    CQvImage img(8, 8, c.grey, c.grey, c.grey);
    img.OrderedDitherMono(kBayer, 4);
    EXPECT_EQ(CountWhite(img), c.white) << "grey " << int(c.grey);
  }
  EXPECT_EQ(host.GetProgressPos(), 5 * 8);
  // Anchored at the bottom-left pixel: threshold 0 there, 128 to its right.
  CQvImage anchor(4, 4, 10, 10, 10);
  anchor.OrderedDitherMono(kBayer, 4);
  EXPECT_EQ(anchor.pixels[0], 255);
  EXPECT_EQ(anchor.pixels[3], 0);
  // Pure red stays pure red.
  CQvImage red(5, 5, 255, 0, 0);
  red.OrderedDitherColor(kBayer, 4);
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
        const int* matrix = n == 3 ? odd : kBayer;
        CQvImage img;
        MakeImage(img, size.width, size.height, 13u * size.width + size.height);
        const Layer base(img, img.basePixels);
        Layer ref(img, img.pixels);
        for (int y = 0; y < size.height && n > 0; ++y)
          for (int x = 0; x < size.width; ++x) {
            const int t = matrix[(y % n) * n + x % n];
            const int g = static_cast<int>(Grey(base, x, y));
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
  for (Op op : {DiffusionMono, DiffusionColor, ThreeColor, ThreeMono})
    for (const auto& size : sizes)
      for (bool normalFlow : {true, false}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 7u * size.width + size.height + op);
        if (normalFlow) NormalFlow(img);
        const Layer ref = ReferenceDiffusion(img, op);
        const int before = host.GetProgressPos();
        RunOp(img, op);
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << "op " << op << (normalFlow ? "" : " with stale pixels");
        const int rows = size.width >= 5 && size.height >= 5 ? size.height - 4 : 0;
        const int passes = op == DiffusionColor || op == ThreeColor ? 3 : 1;
        EXPECT_EQ(host.GetProgressPos() - before, passes * rows);
      }
}

TEST(Halftones, ErrorDiffusionOnUniformImages) {
  ui::TestHost host;
  for (Op op : {DiffusionMono, DiffusionColor, ThreeColor, ThreeMono})
    for (BYTE v : {0, 255}) {
      CQvImage img(9, 8, v, v, v);
      NormalFlow(img);
      RunOp(img, op);
      for (int y = 0; y < 8; ++y)
        for (int i = 0; i < 27; ++i) ASSERT_EQ(img.pixels[y * img.Stride() + i], v) << "op " << op;
    }
  CQvImage three(12, 10, 128, 128, 128);
  NormalFlow(three);
  three.ThreeLevelMono();
  for (int y = 0; y < 10; ++y)
    for (int i = 0; i < 36; ++i) ASSERT_EQ(three.pixels[y * three.Stride() + i], 128);
  CQvImage two(12, 10, 128, 128, 128);
  NormalFlow(two);
  two.ErrorDiffusionMono();
  const int white = CountWhite(two);
  EXPECT_GT(white, 0);
  EXPECT_LT(white, 120);
  for (int y = 0; y < 10; ++y) {
    const BYTE* row = two.pixels + y * two.Stride();
    EXPECT_EQ(row[0], row[6]);
    EXPECT_EQ(row[3], row[9]);
  }
}
