/*
 * Checks the engine's tone operations on CQvImage against plain per-pixel readings of each rule,
 * and pins their edge cases with worked numbers. Each ToneCase pairs the engine call with a
 * reference that fills an expected Layer from the untouched base layer. The main test builds that
 * expectation before running the operation, then compares it with pixels and checks that
 * basePixels did not change. Further tests cover level endpoints, single-channel levels, grey
 * truncation against the two-tone comparison, posterize bands, and calls that must run no rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {


// Luminance with a fixed grouping, blue and green summed first, so the double rounds the same way
// on every call. The weights add to 1, so a grey pixel gives about its own value.
double Grey(int b, int g, int r) { return (b * 0.11 + g * 0.59) + r * 0.3; }

// Straightforward readings of the tone operations, pixel by pixel.
void RefMapLevels(const Layer& base, Layer& out, float outLow, float outHigh, float inLow,
                  float inHigh, int channel) {
  // Equal input ends would make the slope divide by zero, so the range is widened by one level. At
  // 255 the low end drops to 254; otherwise the high end rises, so 100..100 becomes 100..101 with
  // slope 255.
  if (inLow == inHigh) {
    if (inLow == 255) inLow = inHigh - 1;
    else inHigh = inLow + 1;
  }
  // Worked case, contrast 50: the slope is 255 / 155, about 1.645, so input 128 gives (128 - 50) *
  // 1.645 = 128.3, which the worked case expects as 128.
  const double slope = ((double)outHigh - (double)outLow) / ((double)inHigh - (double)inLow);
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x)
      for (int c = 0; c < 3; ++c) {
        // Channel 0 selects all three bytes, 1 selects index 2 (red, since bytes are stored blue,
        // green, red), 2 selects green and 3 selects blue. Any other value selects nothing and
        // leaves out as it was.
        const bool selected = channel == 0 || (channel == 1 && c == 2) ||
                              (channel == 2 && c == 1) || (channel == 3 && c == 0);
        if (!selected) continue;
        // The mapped value is narrowed to float before the byte rule, so the expected byte comes
        // from a float rather than the double.
        const float r = (float)((base.at(x, y, c) - (double)inLow) * slope + (double)outLow);
        out.at(x, y, c) = enginetest::RefByteRule(r);
      }
}

// Each byte v becomes (v / 255)^(1 / g) * 255. With g 0.5 and v 128 that is 0.502 squared times
// 255, about 64.25.
void RefGamma(const Layer& base, Layer& out, double red, double green, double blue) {
  // The gammas are reordered to blue, green, red so that g[c] matches byte index c.
  const double g[3] = {blue, green, red};
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x)
      for (int c = 0; c < 3; ++c)
        out.at(x, y, c) = enginetest::RefByteRule(std::pow(base.at(x, y, c) * (1.0 / 255), 1 / g[c]) * 255);
}

void RefPosterize(const Layer& base, Layer& out, int levels) {
  // The integer step sets the band width; levels must be positive here. With 3 levels the step is
  // 85 and the bands are [0,85), [85,170) and [170,256). With 256 or 1000 levels the step is 0, so
  // every band but the last is empty.
  const int step = 255 / levels;
  std::vector<double> low(levels), high(levels);
  for (int k = 0; k < levels; ++k) {
    low[k] = k * step;
    high[k] = low[k] + step;
  }
  // The top band is forced up to 256 so that 255 falls inside a band. Its top is written as that
  // band's value, which the worked cases expect as 255.
  high[levels - 1] = 256;
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x)
      for (int c = 0; c < 3; ++c) {
        const int v = base.at(x, y, c);
        // Each value takes the upper edge of its band, so with 2 levels (step 127), 126 becomes
        // 127 and 127 becomes 255.
        for (int k = 0; k < levels; ++k)
          if (low[k] <= v && v < high[k]) out.at(x, y, c) = enginetest::RefByteRule(high[k]);
      }
}

// Passes the whole source pixel (blue, green, red) and the output channel index, for rules whose
// result depends on more than one byte.
void RefPerPixel(const Layer& base, Layer& out, const std::function<BYTE(int, int, int, int)>& f) {
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x)
      for (int c = 0; c < 3; ++c)
        out.at(x, y, c) = f(base.at(x, y, 0), base.at(x, y, 1), base.at(x, y, 2), c);
}

// name labels failures, run applies the engine operation, and reference writes the expected bytes
// from the base layer.
struct ToneCase {
  std::string name;
  std::function<void(CQvImage&)> run;
  std::function<void(const Layer&, Layer&)> reference;
};

}  // namespace

TEST(ToneCorrections, MatchStraightforwardReadingOnRandomImages) {
  ui::TestHost host;
  // The cases reach inputs beyond 0..255, a falling input range (negative slope), equal input
  // ends, each single channel, and 255..255, which takes the drop to 254.
  const ToneCase cases[] = {
      {"levels all", [](CQvImage& i) { i.MapLevels(0, 255, 30, 220, 0); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, 30, 220, 0); }},
      {"contrast 50", [](CQvImage& i) { i.MapLevels(0, 255, 50, 205, 0); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, 50, 205, 0); }},
      {"contrast -100", [](CQvImage& i) { i.MapLevels(0, 255, -100, 355, 0); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, -100, 355, 0); }},
      {"levels falling", [](CQvImage& i) { i.MapLevels(10, 240, 200, 40, 0); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 10, 240, 200, 40, 0); }},
      {"levels equal", [](CQvImage& i) { i.MapLevels(0, 255, 100, 100, 0); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, 100, 100, 0); }},
      {"levels red", [](CQvImage& i) { i.MapLevels(0, 255, 17, 201, 1); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, 17, 201, 1); }},
      {"levels green", [](CQvImage& i) { i.MapLevels(0, 255, 3, 254, 2); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, 3, 254, 2); }},
      {"levels blue", [](CQvImage& i) { i.MapLevels(0, 255, 255, 255, 3); },
       [](const Layer& b, Layer& o) { RefMapLevels(b, o, 0, 255, 255, 255, 3); }},
      {"gamma", [](CQvImage& i) { i.CorrectGamma(0.5, 1.0, 3.7); },
       [](const Layer& b, Layer& o) { RefGamma(b, o, 0.5, 1.0, 3.7); }},
      {"gamma 5", [](CQvImage& i) { i.CorrectGamma(5.0, 0.7, 1.3); },
       [](const Layer& b, Layer& o) { RefGamma(b, o, 5.0, 0.7, 1.3); }},
      {"invert", [](CQvImage& i) { i.Invert(); },
       [](const Layer& b, Layer& o) {
         // Inversion takes this channel's own byte and subtracts it from 255.
         RefPerPixel(b, o, [](int bl, int g, int r, int c) { return BYTE(255 - (c == 0 ? bl : c == 1 ? g : r)); });
       }},
      {"grey", [](CQvImage& i) { i.ToGrayscale(); },
       [](const Layer& b, Layer& o) {
         // All three channels receive the same grey.
         RefPerPixel(b, o, [](int bl, int g, int r, int) { return enginetest::RefByteRule(Grey(bl, g, r)); });
       }},
      {"two-tone 128", [](CQvImage& i) { i.TwoTone(128); },
       [](const Layer& b, Layer& o) {
         // The untruncated grey must be strictly above the threshold to become white.
         RefPerPixel(b, o, [](int bl, int g, int r, int) { return BYTE(Grey(bl, g, r) > 128 ? 255 : 0); });
       }},
      {"two-tone 22", [](CQvImage& i) { i.TwoTone(22); },
       [](const Layer& b, Layer& o) {
         RefPerPixel(b, o, [](int bl, int g, int r, int) { return BYTE(Grey(bl, g, r) > 22 ? 255 : 0); });
       }},
  };
  for (const ToneCase& tc : cases) {
    for (const auto& size : enginetest::SizesWithVectorWidths()) {
      CQvImage img;
      // The seed comes from the size, so each size gets different random bytes. For example, 5 x 3
      // gives 38.
      MakeImage(img, size.width, size.height, 7u * size.width + size.height);
      const Layer base(img, img.basePixels);
      Layer expected(img, img.pixels);
      // The reference runs before the operation so that it reads the image as it was made.
      tc.reference(base, expected);
      tc.run(img);
      EXPECT_TRUE(SameLayer(expected, img.pixels)) << tc.name;
      // The operations read the base layer and write pixels, so the base must stay as it was.
      EXPECT_TRUE(SameLayer(base, img.basePixels)) << tc.name << ": base unchanged";
    }
  }
  // The step 255 / levels is 255, 1, 0 and 0 for 1, 255, 256 and 1000 levels, covering the
  // single-band and empty-band paths.
  for (int levels : {1, 2, 3, 7, 10, 255, 256, 1000}) {
    CQvImage img;
    MakeImage(img, 7, 3, 99);
    const Layer base(img, img.basePixels);
    Layer expected(img, img.pixels);
    RefPosterize(base, expected, levels);
    img.Posterize(levels);
    EXPECT_TRUE(SameLayer(expected, img.pixels)) << "posterize " << levels;
  }
}

TEST(ToneCorrections, LevelsWorkedNumbers) {
  struct Case {
    float inLow, inHigh;
    int in, out;
  };
  const Case cases[] = {
      {100, 100, 100, 0}, {100, 100, 101, 255}, {100, 100, 0, 0},     // inHigh becomes 101
      {255, 255, 254, 0}, {255, 255, 255, 255},                      // inLow becomes 254
      {50, 205, 50, 0},   {50, 205, 128, 128},  {50, 205, 205, 255},  // contrast 50
      {50, 205, 0, 0},    {50, 205, 255, 255},
  };
  for (const Case& c : cases) {
    // A grey 1 x 1 pixel makes every channel equal, so reading byte 0 (blue) is enough.
    CQvImage img(1, 1, BYTE(c.in), BYTE(c.in), BYTE(c.in));
    img.MapLevels(0, 255, c.inLow, c.inHigh, 0);
    EXPECT_EQ(img.pixels[0], c.out) << c.inLow << ".." << c.inHigh << " at " << c.in;
  }
}

TEST(ToneCorrections, LevelsOnOneChannelKeepTheOtherBytesOfPixels) {
  CQvImage img(1, 1, 30, 20, 10);  // red 30, green 20, blue 10
  // A fresh pixels layer marked 1, 2, 3 shows whether the bytes of unselected channels are
  // written.
  img.pixels = img.AllocLayer(false);
  img.pixels[0] = 1;
  img.pixels[1] = 2;
  img.pixels[2] = 3;
  // The slope is 255 / 127.5 = 2, and red is read from the base (30), not from pixels (3), so red
  // becomes 60.
  img.MapLevels(0, 255, 0, 127.5f, 1);
  EXPECT_EQ(img.pixels[0], 1);
  EXPECT_EQ(img.pixels[1], 2);
  EXPECT_EQ(img.pixels[2], 60);
}

TEST(ToneCorrections, GreyTruncatesAndTwoToneComparesUntruncated) {
  struct Case {
    BYTE b, g, r;
    BYTE grey;
  };
  // Pure red 255 gives 0.3 * 255 = 76.5, which the grey truncates to 76.
  const Case cases[] = {{23, 23, 23, 22}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 255, 76}};
  for (const Case& c : cases) {
    CQvImage img(1, 1, c.r, c.g, c.b);
    img.ToGrayscale();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(img.pixels[i], c.grey) << int(c.b) << "," << int(c.g) << "," << int(c.r);
  }
  // Grey (23, 23, 23) sums to just under 23: not above threshold 22 would be
  // wrong if the comparison used the truncated 22.
  CQvImage grey23(1, 1, 23, 23, 23);
  grey23.TwoTone(22);
  EXPECT_EQ(grey23.pixels[0], 255);

  CQvImage white(2, 1, 255, 255, 255);
  // A white pixel's grey of 255 is not above 255, so it turns black.
  white.TwoTone(255);
  EXPECT_EQ(white.pixels[0], 0) << "threshold 255 makes every pixel black";
  for (BYTE v : {BYTE(0), BYTE(1)}) {
    CQvImage img(1, 1, 0, 0, v);  // blue v only
    // Blue 1 gives a grey of 0.11, which is above 0 and so turns white. Byte 1 (green) is read to
    // show that every channel is set.
    img.TwoTone(0);
    EXPECT_EQ(img.pixels[1], v == 0 ? 0 : 255) << "threshold 0 keeps only pure black black";
  }
}

TEST(ToneCorrections, PosterizeLevels) {
  struct Case {
    int levels, in, out;
  };
  const Case cases[] = {{2, 0, 127},  {2, 126, 127}, {2, 127, 255}, {2, 255, 255}, {3, 0, 85},
                        {3, 84, 85},  {3, 85, 170},  {3, 169, 170}, {3, 170, 255}, {3, 255, 255},
                        {10, 0, 25},  {10, 225, 255}, {1, 0, 255},  {300, 0, 255}};
  for (const Case& c : cases) {
    // Red carries the input, so red is read at byte index 2.
    CQvImage img(1, 1, BYTE(c.in), 0, 0);
    img.Posterize(c.levels);
    EXPECT_EQ(img.pixels[2], c.out) << c.levels << " levels at " << c.in;
  }
}

TEST(ToneCorrections, PosterizeWithoutLevelsWritesNothing) {
  ui::TestHost host;
  // A range is set so the progress position can show whether any row ran.
  host.SetProgressRange(0, 100);
  for (int levels : {0, -3}) {
    CQvImage img;
    MakeImage(img, 5, 4, 3);
    const Layer before(img, img.pixels);
    img.Posterize(levels);
    EXPECT_TRUE(SameLayer(before, img.pixels));
  }
  EXPECT_EQ(host.GetProgressPos(), 0);
}

TEST(ToneCorrections, OtherChannelRunsNoRows) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  CQvImage img(3, 4, 9, 9, 9);
  // Channel 4 selects no byte. The test expects every byte of pixels to be 0 rather than the
  // base's 9, and no progress.
  img.MapLevels(0, 255, 0, 128, 4);
  ASSERT_NE(img.pixels, nullptr);
  for (long long i = 0; i < img.LayerBytes(); ++i) EXPECT_EQ(img.pixels[i], 0);
  EXPECT_EQ(host.GetProgressPos(), 0);
}
