#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

// One exponential per sample, in extended precision, the sums starting from
// zero for every output pixel.
BYTE GaussSample(const Layer& in, int x, int y, int k0, bool horizontal, double sigma) {
  const int R = static_cast<int>(3 * sigma);
  const long double s = sigma;
  long double weightSum = 0, sum = 0;
  for (int k = -R; k <= R; ++k) {
    const int xx = horizontal ? x + k : x, yy = horizontal ? y : y + k;
    if (xx < 0 || xx >= in.width || yy < 0 || yy >= in.height) continue;
    const long double w = std::exp(-static_cast<long double>(k) * k / (2 * (s * s)));
    weightSum += w;
    sum += w * in.at(xx, yy, k0);
  }
  const long double q = sum / weightSum;
  return q > 255 ? 255 : q < 0 ? 0 : static_cast<BYTE>(static_cast<int>(q));
}

Layer GaussReference(const Layer& in, Layer out, double sigma) {
  Layer across = out;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int k = 0; k < 3; ++k) across.at(x, y, k) = GaussSample(in, x, y, k, true, sigma);
  out = across;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int k = 0; k < 3; ++k) out.at(x, y, k) = GaussSample(across, x, y, k, false, sigma);
  return out;
}

TEST(GaussianBlur, MatchesOneExponentialPerSample) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w, h;
    double sigma;
  };
  const Case cases[] = {{1, 1, 5},   {3, 1, 3},    {1, 4, 3},    {7, 3, 3},   {13, 11, 1.5},
                        {40, 9, 5},  {9, 40, 5},   {70, 30, 3.3}, {30, 200, 30}, {300, 4, 20}};
  for (const Case& c : cases) {
    CQvImage img;
    MakeImage(img, c.w, c.h, 3u + c.w);
    // Half of the cases on flat areas and steps, where the means land on or
    // next to whole numbers.
    if (c.w % 2)
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          for (int k = 0; k < 3; ++k) img.basePixels[y * img.Stride() + x * 3 + k] = x < c.w / 2 ? 200 : 7 * k;
    const Layer in(img, img.basePixels);
    const Layer expected = GaussReference(in, Layer(img, img.pixels), c.sigma);
    const int before = host.GetProgressPos();
    img.GaussianBlur(c.sigma);
    EXPECT_TRUE(SameLayer(expected, img.pixels)) << c.w << "x" << c.h << " sigma " << c.sigma;
    EXPECT_EQ(host.GetProgressPos() - before, c.w + c.h);
  }
}

TEST(GaussianBlur, SinglePixelAndUniformPictures) {
  ui::TestHost host;
  CQvImage one;
  MakeImage(one, 1, 1, 2);
  const Layer in(one, one.basePixels);
  one.GaussianBlur(5);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(one.pixels[k], in.at(0, 0, k));
  // A uniform picture never gains a level; truncation may lose one in each pass.
  CQvImage flat;
  MakeImage(flat, 30, 20, 2);
  enginetest::FillBaseColor(flat, 200, 7, 255);
  flat.GaussianBlur(4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const BYTE* p = flat.pixels + y * flat.Stride() + x * 3;
      EXPECT_TRUE(p[0] >= 198 && p[0] <= 200 && p[1] >= 5 && p[1] <= 7 && p[2] >= 253) << x << "," << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
  // A zero sigma leaves one sample of weight 1: the picture itself.
  CQvImage zero;
  MakeImage(zero, 5, 4, 3);
  const Layer base(zero, zero.basePixels);
  zero.GaussianBlur(0);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(std::memcmp(zero.pixels + y * zero.Stride(), &base.bytes[y * base.stride], 15), 0);
}

}  // namespace
