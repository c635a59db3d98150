/*
 * Checks the full noise and edge effects of CQvImage against references that replay the same
 * steps. The noise reference reseeds crt::srand with 0 and draws with crt::rand in pixel order, so
 * the effect must draw the same numbers in the same order. The edge reference compares each pixel
 * with its lower-right diagonal neighbour and leaves the last row and column as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

BYTE Clamp(int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }

Layer NoiseReference(const Layer& in, Layer out, bool colour, int amount) {
  crt::srand(0);
  // v keeps its sign from pixel to pixel, starting at +amount; a draw only flips it.
  int v = amount;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int k = 0; k < 3; ++k) {
        // Colour mode draws for every channel and grey mode only for channel 0, so a grey pixel
        // moves all three channels the same way. With amount 1 every remainder is 0, so nothing
        // flips and every byte rises by 1.
        if ((colour || k == 0) && (crt::rand() % amount) % 2 == 1) v = -v;
        out.at(x, y, k) = Clamp(in.at(x, y, k) + v);
      }
  return out;
}

TEST(FullNoise, MatchesReferenceAndMovesByTheAmount) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  for (bool colour : {true, false})
    for (int amount : {1, 50, 255})
      for (const auto& size : {enginetest::Size{1, 1}, {7, 3}, {13, 11}}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 2u + amount);
        const Layer expected = NoiseReference(Layer(img, img.basePixels), Layer(img, img.pixels), colour, amount);
        const int before = host.GetProgressPos();
        colour ? img.FullNoiseColor(amount) : img.FullNoiseGray(amount);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << colour << " amount " << amount;
        EXPECT_EQ(host.GetProgressPos() - before, size.height);
      }
  // Mid grey with amount 50 gives only 78 or 178.
  CQvImage grey;
  MakeImage(grey, 9, 4, 1);
  // All bytes are 128, so every result is 128 ± 50.
  enginetest::FillBaseColor(grey, 128, 128, 128);
  grey.FullNoiseGray(50);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 27; ++x) {
      const BYTE b = grey.pixels[y * grey.Stride() + x];
      EXPECT_TRUE(b == 78 || b == 178) << int(b);
    }
  // Amount 0 would divide by zero: nothing happens.
  CQvImage zero;
  MakeImage(zero, 3, 3, 1);
  const Layer before(zero, zero.pixels);
  zero.FullNoiseColor(0);
  zero.FullNoiseGray(0);
  EXPECT_TRUE(SameLayer(before, zero.pixels));
}

enum class Edge { Black, White, Shaded, InColor, Color };

// Luminance for the edge tests, with weights 0.11, 0.59 and 0.33 on blue, green and red.
double L(const Layer& l, int x, int y) { return 0.11 * l.at(x, y, 0) + 0.59 * l.at(x, y, 1) + 0.33 * l.at(x, y, 2); }

Layer EdgeReference(const Layer& in, Layer out, Edge e, int threshold, int shade, COLORREF colour) {
  // Only pixels with a lower-right neighbour are set, so 1-pixel-wide or 1-pixel-high pictures
  // keep everything.
  for (int y = 0; y + 1 < in.height; ++y)
    for (int x = 0; x + 1 < in.width; ++x) {
      const double lp = L(in, x, y), lq = L(in, x + 1, y + 1);
      bool near = false;
      // True when any channel's xor with the neighbour is below threshold.
      for (int k = 0; k < 3; ++k) near = near || (in.at(x, y, k) ^ in.at(x + 1, y + 1, k)) < threshold;
      // COLORREF keeps red in the low byte, so byte 0 (blue) takes bits 16 to 23.
      const BYTE paint[3] = {BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour)};
      for (int k = 0; k < 3; ++k) {
        const int p = in.at(x, y, k), q = in.at(x + 1, y + 1, k);
        switch (e) {
          case Edge::Black: out.at(x, y, k) = BYTE(p ^ q); break;
          case Edge::White: out.at(x, y, k) = BYTE(255 - (p ^ q)); break;
          case Edge::Shaded:
            // Shaded and InColor change a pixel only when the luminances differ by at least
            // threshold. Shaded takes the channel of the darker of the two and adds shade,
            // clamped.
            if (std::fabs(lp - lq) >= threshold) out.at(x, y, k) = Clamp((lp > lq ? q : p) + shade);
            break;
          case Edge::InColor:
            if (std::fabs(lp - lq) >= threshold) out.at(x, y, k) = paint[k];
            break;
          // Color whitens the whole pixel when any channel is near, and otherwise copies the base.
          case Edge::Color: out.at(x, y, k) = near ? 255 : BYTE(p); break;
        }
      }
    }
  return out;
}

TEST(Edges, MatchReferenceOnRandomPictures) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    Edge e;
    int threshold, shade;
  };
  const Case cases[] = {{Edge::Black, 0, 0},    {Edge::White, 0, 0},    {Edge::Shaded, 1, -50}, {Edge::Shaded, 40, 0},
                        {Edge::Shaded, 254, 255}, {Edge::InColor, 1, 0}, {Edge::InColor, 60, 0}, {Edge::Color, 1, 0},
                        {Edge::Color, 10, 0},   {Edge::Color, 255, 0}};
  const COLORREF colour = RGB(10, 200, 30);
  for (const Case& c : cases)
    for (const auto& size : {enginetest::Size{1, 1}, {1, 4}, {4, 1}, {7, 3}, {13, 11}}) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 9u + c.threshold);
      const Layer expected =
          EdgeReference(Layer(img, img.basePixels), Layer(img, img.pixels), c.e, c.threshold, c.shade, colour);
      const int before = host.GetProgressPos();
      switch (c.e) {
        case Edge::Black: img.EdgesBlackBase(); break;
        case Edge::White: img.EdgesWhiteBase(); break;
        case Edge::Shaded: img.EdgesShaded(c.threshold, c.shade); break;
        case Edge::InColor: img.EdgesInColor(c.threshold, colour); break;
        case Edge::Color: img.EdgesColor(c.threshold); break;
      }
      EXPECT_TRUE(SameLayer(expected, img.pixels)) << int(c.e) << " threshold " << c.threshold;
      // Progress advances once per row that has a row below it.
      EXPECT_EQ(host.GetProgressPos() - before, size.height - 1);
    }
}

}  // namespace
