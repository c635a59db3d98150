/*
 * Checks MetalColor, MetalGray and Illustration on random pictures against the tone curve written
 * out here. It then pins the curve, the grey levels MetalGray loses, and the weight ends of
 * Illustration. MetalColor and Illustration leave the base alone. MetalGray first turns the base
 * grey in place, so it runs last and the base is compared afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {


// The tone curve written out: the wave W, then E for depth k.
int Wave(int i) {
  // The wave repeats every 73 levels, rising from 219 at p 0 to 255 at p 36 and falling back to
  // 219 at p 72.
  const int p = i % 73;
  return p <= 36 ? 219 + p : 291 - p;
}
// Depth k scales the gap below 255 by k / 10 and wraps it past 255. At depth 70, level 0 has gap
// 36 x 7 = 252 and gives 3; at depth 80 the gap 288 wraps to 32 and gives 223.
int Tone(int i, int k) { return 255 - ((255 - Wave(i)) * k / 10) % 256; }

BYTE GreyOf(const Layer& l, int x, int y) {
  return enginetest::RefByteRule(0.11 * l.at(x, y, 0) + 0.59 * l.at(x, y, 1) + 0.30 * l.at(x, y, 2));
}

// Runs the effect on a 1 x 1 picture of one grey level and returns its blue byte.
BYTE ToneOfSingleByte(BYTE v, int depth, bool grey) {
  CQvImage img(1, 1, v, v, v);
  if (grey) img.MetalGray(depth);
  else img.MetalColor(depth);
  return img.pixels[0];
}

}  // namespace

TEST(MetalIllustration, MatchStraightforwardReadingOnRandomImages) {
  ui::TestHost host;
  for (const auto& size : enginetest::SizesWithVectorWidths()) {
    for (int depth : {10, 35, 70, 80}) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 11u * size.width + size.height + depth);
      const Layer base(img, img.basePixels);

      // MetalColor: every byte through E; base untouched.
      Layer color(img, img.pixels);
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
          for (int c = 0; c < 3; ++c) color.at(x, y, c) = BYTE(Tone(base.at(x, y, c), depth));
      img.MetalColor(depth);
      EXPECT_TRUE(SameLayer(color, img.pixels)) << "colour, depth " << depth;
      EXPECT_TRUE(SameLayer(base, img.basePixels));

      // Illustration: weight x E[grey] + (255 - weight) x byte, over 255.
      for (int weight : {0, 31, 150, 255}) {
        Layer ill(img, img.pixels);
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) {
              // Integer products, then multiplied by 1 / 255 and truncated.
              const double sum = weight * Tone(GreyOf(base, x, y), depth) + (255 - weight) * base.at(x, y, c);
              ill.at(x, y, c) = BYTE(static_cast<int>(sum * 0.00392156862745098));
            }
        img.Illustration(depth, weight);
        EXPECT_TRUE(SameLayer(ill, img.pixels)) << "illustration " << depth << " " << weight;
        EXPECT_TRUE(SameLayer(base, img.basePixels));
      }

      // MetalGray: the base turns grey in place, then E.
      Layer greyBase = base, metal(img, img.pixels);
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const BYTE g = GreyOf(base, x, y);
          for (int c = 0; c < 3; ++c) {
            greyBase.at(x, y, c) = g;
            metal.at(x, y, c) = BYTE(Tone(g, depth));
          }
        }
      img.MetalGray(depth);
      EXPECT_TRUE(SameLayer(metal, img.pixels)) << "grey, depth " << depth;
      EXPECT_TRUE(SameLayer(greyBase, img.basePixels)) << "base left grey";
    }
  }
}

TEST(MetalIllustration, ToneCurveWorkedNumbers) {
  struct Case {
    int depth, in, out;
  };
  // 109 and 146 are 36 and 0 plus 73, so they repeat those tones, and 255 is 36 + 3 x 73.
  const Case cases[] = {{10, 0, 219},  {10, 36, 255}, {10, 72, 219}, {10, 255, 255}, {10, 109, 255},
                        {10, 146, 219}, {70, 0, 3},    {70, 36, 255}, {70, 72, 3},    {70, 255, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(ToneOfSingleByte(BYTE(c.in), c.depth, false), c.out) << c.depth << " at " << c.in;
  // Any level and the one 73 above give the same tone.
  for (int i = 0; i + 73 < 256; ++i)
    EXPECT_EQ(ToneOfSingleByte(BYTE(i), 45, false), ToneOfSingleByte(BYTE(i + 73), 45, false)) << i;
}

TEST(MetalIllustration, GreyPassLosesALevelOnExactlyTheKnownGreys) {
  const std::vector<int> known = {23,  41,  46,  55,  63,  82,  92,  97,  101, 110, 111, 126, 159,
                                  164, 184, 189, 194, 197, 202, 209, 220, 222, 237, 245, 247, 252};
  std::vector<int> found;
  CQvImage img(256, 1, 0, 0, 0);
  // A ramp of all 256 greys; after MetalGray each base byte must be g or g - 1, and the set of g -
  // 1 levels is fixed.
  for (int g = 0; g < 256; ++g) img.basePixels[g * 3] = img.basePixels[g * 3 + 1] = img.basePixels[g * 3 + 2] = BYTE(g);
  img.MetalGray(10);
  for (int g = 0; g < 256; ++g) {
    if (img.basePixels[g * 3] == g - 1) found.push_back(g);
    else EXPECT_EQ(img.basePixels[g * 3], g);
  }
  EXPECT_EQ(found, known);
  // At such a level the grey and colour metal differ (E[22] != E[23]).
  EXPECT_NE(ToneOfSingleByte(23, 10, true), ToneOfSingleByte(23, 10, false));
}

TEST(MetalIllustration, IllustrationWeightsAtTheEnds) {
  CQvImage img;
  MakeImage(img, 7, 3, 17);
  const Layer base(img, img.basePixels);
  img.Illustration(40, 0);
  for (int y = 0; y < img.height; ++y)
    for (int i = 0; i < img.width * 3; ++i)
      EXPECT_EQ(img.pixels[y * img.Stride() + i], base.bytes[y * img.Stride() + i]) << "weight 0 copies";

  img.Illustration(40, 255);
  const Layer full(img, img.pixels);
  // MetalGray runs only after full is taken, since it rewrites the base.
  img.MetalGray(40);
  EXPECT_TRUE(SameLayer(full, img.pixels)) << "weight 255 is the grey metal";

  CQvImage white(2, 2, 255, 255, 255);
  // The tone of 255 is 255 at this depth, so the sum is 255 x 255 and the 1 / 255 step must still
  // land on 255.
  white.Illustration(30, 150);
  EXPECT_EQ(white.pixels[0], 255);
}
