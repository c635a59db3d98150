#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "effects/engine/GaussianPass.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/support/PoolThreads.h"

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

// Runs check() with the double sums at every vector width the processor
// has (8, 4 and 2 doubles) and the row pool at 1, 2 and all threads.
void AtEveryWidthAndThreadCount(const std::function<void()>& check) {
  for (int lanes : {8, 4, 2}) {
    const int previous = engine::LimitGaussianLanes(lanes);
    for (int threads : testsupport::PoolSizes()) {
      testsupport::PoolThreads pool(threads);
      SCOPED_TRACE(testing::Message() << lanes << " lanes, " << threads << " threads");
      check();
    }
    engine::LimitGaussianLanes(previous);
  }
}

// Blurs a copy of the picture whose base is `in` and compares it with the
// expected layer.
::testing::AssertionResult BlursTo(const Layer& in, const Layer& expected, double sigma) {
  CQvImage img;
  MakeImage(img, in.width, in.height, 1);
  std::memcpy(img.basePixels, in.bytes.data(), in.bytes.size());
  img.GaussianBlur(sigma);
  return SameLayer(expected, img.pixels);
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
    AtEveryWidthAndThreadCount([&] {
      const int before = host.GetProgressPos();
      EXPECT_TRUE(BlursTo(in, expected, c.sigma)) << c.w << "x" << c.h << " sigma " << c.sigma;
      EXPECT_EQ(host.GetProgressPos() - before, c.w + c.h);
    });
  }
}

// Pictures whose window means are whole numbers, where the double sums
// cannot decide the truncation: rows of one level each (every level 0 ..
// 255, a full window of equal samples in the row pass), then columns that
// climb one level per row (a straight ramp, whose symmetric windows average
// exactly to their centre), and a pattern of two levels repeating with the
// window's period.
TEST(GaussianBlur, MeansOnWholeNumbersMatchTheExtendedForm) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  auto fill = [](int w, int h, const std::function<BYTE(int, int, int)>& value) {
    CQvImage img;
    MakeImage(img, w, h, 5);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) img.basePixels[y * img.Stride() + x * 3 + c] = value(x, y, c);
    return Layer(img, img.basePixels);
  };
  struct Case {
    Layer in;
    double sigma;
  };
  const Case cases[] = {
      {fill(23, 256, [](int, int y, int c) { return static_cast<BYTE>(c == 1 ? 255 - y : y); }), 2},
      {fill(41, 19, [](int x, int, int c) { return static_cast<BYTE>(3 * x + 60 * c); }), 3.5},
      {fill(37, 29, [](int x, int y, int c) { return static_cast<BYTE>((x + y) % 4 < 2 ? 255 : 9 * c); }), 1.34},
  };
  for (const Case& c : cases) {
    CQvImage blank;
    MakeImage(blank, c.in.width, c.in.height, 6);
    const Layer expected = GaussReference(c.in, Layer(blank, blank.pixels), c.sigma);
    AtEveryWidthAndThreadCount([&] {
      EXPECT_TRUE(BlursTo(c.in, expected, c.sigma)) << c.in.width << "x" << c.in.height << " sigma " << c.sigma;
    });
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
