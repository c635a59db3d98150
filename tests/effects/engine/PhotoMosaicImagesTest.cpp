// The photo mosaic's picture operations: tint and channel remap against
// their references over sizes, strengths and channels, and the worked
// numbers of the shrink, the enlargement, the tint and the remap.
#include <gtest/gtest.h>

#include <vector>

#include "effects/engine/EngineMath.h"
#include "effects/engine/Tint.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/PhotoMosaicReferences.h"

namespace {

using enginetest::CopyBaseToPixels;
using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

// A picture in pixels (and nothing in base): random bytes of MakeImage.
void MakePicture(CQvImage& img, int width, int height, unsigned seed) {
  MakeImage(img, width, height, seed);
  CopyBaseToPixels(img);
  CQvImage::FreeLayer(img.basePixels);
}

// A grey picture of one row per entry of `rows`, each row the given bytes.
void MakeGreyRows(CQvImage& img, const std::vector<std::vector<int>>& rows) {
  MakeImage(img, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int k = 0; k < 3; ++k) img.pixels[y * img.Stride() + x * 3 + k] = static_cast<BYTE>(rows[y][x]);
  CQvImage::FreeLayer(img.basePixels);
}

TEST(PhotoMosaicImages, TintAndChannelRemapMatchTheirReferences) {
  ui::TestHost host;
  for (const enginetest::Size size : enginetest::SizesWithVectorWidths()) {
    for (int strength : {0, 1, 37, 50, 100, 130, -20}) {
      for (COLORREF target : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 10, 128)}) {
        CQvImage img;
        MakePicture(img, size.width, size.height, 3u + strength + size.width);
        const Layer in(img, img.pixels);
        img.TintToward(target, strength);
        EXPECT_TRUE(SameLayer(enginetest::TintReference(in, target, strength), img.pixels))
            << size.width << "x" << size.height << " strength " << strength << " target " << target;
        EXPECT_TRUE(SameLayer(in, img.basePixels)) << "the copy stays in the base layer";
      }
      // The background correction's remap: v -> 255 (v + min) / (510 - max + min).
      const struct {
        float outLow, outHigh, inLow, inHigh;
      } maps[] = {{0, 255, -100, 410}, {0, 255, -0.5f, 509.25f}, {0, 255, 0, 255}, {30, 200, 255, 255},
                  {0, 255, 7, 7},      {255, 0, 10, 20}};
      for (const auto& m : maps)
        for (int channel = 0; channel <= 4; ++channel) {
          CQvImage img;
          MakePicture(img, size.width, size.height, 11u + channel + strength);
          const Layer in(img, img.pixels);
          EXPECT_EQ(img.MapChannelLevels(m.outLow, m.outHigh, m.inLow, m.inHigh, channel, strength), 0);
          EXPECT_TRUE(SameLayer(
              enginetest::ChannelLevelsReference(in, m.outLow, m.outHigh, m.inLow, m.inHigh, channel, strength),
              img.pixels))
              << size.width << "x" << size.height << " channel " << channel << " strength " << strength << " in "
              << m.inLow << ".." << m.inHigh;
        }
    }
  }
  EXPECT_EQ(host.GetProgressPos(), 0);
  EXPECT_GT(host.pumpCalls, 0);
}

TEST(PhotoMosaicImages, TintShiftGivesTheTintsBytesForEveryDifferenceAndStrength) {
  // Every byte value in each channel (pixel x holds x, x + 85 and x + 170),
  // a row of 259 pixels so the 16-byte blocks start at every channel and a
  // tail is left; each channel gets its own difference of -255 .. 255.
  constexpr int kWidth = 259;
  std::vector<BYTE> in(3 * kWidth), out(3 * kWidth);
  for (int x = 0; x < kWidth; ++x)
    for (int c = 0; c < 3; ++c) in[3 * x + c] = static_cast<BYTE>(x + 85 * c);
  for (int d = -255; d <= 255; ++d) {
    const int diff[3] = {d, -d, d / 2};
    int mean[3], goal[3];
    for (int c = 0; c < 3; ++c) {
      mean[c] = diff[c] < 0 ? -diff[c] : 0;
      goal[c] = mean[c] + diff[c];
    }
    engine::ChannelSums sums;
    sums.first = mean[0], sums.second = mean[1], sums.third = mean[2];
    for (int s = 0; s <= 100; ++s) {
      const engine::TintMap tint(sums, 1, RGB(goal[2], goal[1], goal[0]), s);
      tint.Row(in.data(), out.data(), kWidth);
      std::vector<BYTE> inPlace = in;
      tint.Row(inPlace.data(), inPlace.data(), kWidth);
      ASSERT_EQ(inPlace, out) << "in place, difference " << d << " strength " << s;
      for (int i = 0; i < 3 * kWidth; ++i) {
        const int v = in[i], dc = diff[i % 3];
        const int u = static_cast<int>(0.01 * (s * (v + dc) + (100 - s) * v));
        ASSERT_EQ(out[i], u > 255 ? 255 : u < 0 ? 0 : u) << "byte " << v << " difference " << dc << " strength " << s;
      }
    }
  }
}

TEST(PhotoMosaicImages, HundredthInIntegersIsTheDoubleProduct) {
  // Every whole number the integer form takes, and a few beyond it.
  for (long long n = -(1LL << 24) + 1; n < (1LL << 24); ++n)
    ASSERT_EQ(engine::HundredthTruncated(n), static_cast<int>(0.01 * static_cast<double>(n))) << n;
  for (long long n : {1LL << 24, -(1LL << 24), 123456789012LL, -98765432101LL})
    EXPECT_EQ(engine::HundredthTruncated(n), static_cast<int>(0.01 * static_cast<double>(n))) << n;
}

TEST(PhotoMosaicImages, WorkedNumbers) {
  ui::TestHost host;
  // 101 x 101 to 10 x 10: boxes of 10 x 10 from 0, 10, ..., 90; the column
  // byte of each box averages to its first column + 4 (4.5 rounded down),
  // and row and column 100 are never read.
  CQvImage big;
  MakeImage(big, 101, 101, 1);
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 101; ++x) {
      BYTE* p = big.pixels + y * big.Stride() + x * 3;
      p[0] = static_cast<BYTE>(x), p[1] = static_cast<BYTE>(y), p[2] = x == 100 || y == 100 ? 255 : 0;
    }
  big.ShrinkTo(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const BYTE* p = big.pixels + y * big.Stride() + x * 3;
      EXPECT_EQ(p[0], 10 * x + 4);
      EXPECT_EQ(p[1], 10 * y + 4);
      EXPECT_EQ(p[2], 0);
    }
  EXPECT_EQ(host.GetProgressPos(), 10) << "one step per output row";

  // 250 to 100 uses boxes of 2 starting at trunc(2.49 x): column 2 of the
  // output starts at 4, column 3 at 7, so source columns 6 and 9 are skipped.
  CQvImage wide;
  MakeImage(wide, 250, 1, 1);
  for (int x = 0; x < 250; ++x) wide.pixels[x * 3] = static_cast<BYTE>(x % 2 ? 0 : 100);
  for (int x = 0; x < 250; ++x) wide.pixels[x * 3 + 1] = static_cast<BYTE>(x);
  wide.ShrinkTo(100, 1);
  EXPECT_EQ(wide.pixels[2 * 3 + 1], 4);  // (4 + 5) / 2
  EXPECT_EQ(wide.pixels[3 * 3 + 1], 7);  // (7 + 8) / 2

  // 5 x 2 grey rows 0 100 200 100 0 to 8 x 2: the last column lies halfway
  // between source columns 3 and 4.
  CQvImage grey;
  MakeGreyRows(grey, {{0, 100, 200, 100, 0}, {0, 100, 200, 100, 0}});
  grey.EnlargeTo(8, 2);
  const int expected[8] = {0, 50, 100, 150, 200, 150, 100, 50};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(grey.pixels[y * grey.Stride() + x * 3 + 1], expected[x]) << x;

  // The same size still resamples: column x takes the value at x (W - 1) / W.
  CQvImage same;
  MakeGreyRows(same, {{0, 80, 160, 240}, {0, 80, 160, 240}});
  same.EnlargeTo(4, 2);
  EXPECT_EQ(same.pixels[3], 60);
  EXPECT_EQ(same.pixels[9], 180);

  // Strength 100 toward the picture's own integer means changes nothing; red
  // mean 10 toward red 250 at strength 50 adds 120, held at 255.
  CQvImage own;
  MakePicture(own, 7, 3, 5);
  const Layer before(own, own.pixels);
  long long sum[3] = {0, 0, 0};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += before.at(x, y, k);
  own.TintToward(RGB(sum[2] / 21, sum[1] / 21, sum[0] / 21), 100);
  EXPECT_TRUE(SameLayer(before, own.pixels));

  std::vector<int> row(20, 0);
  row[0] = 150, row[1] = 50;  // red mean 200 / 20 = 10
  CQvImage reds;
  MakeGreyRows(reds, {row});
  reds.TintToward(RGB(250, 0, 0), 50);
  EXPECT_EQ(reds.pixels[0 * 3 + 2], 255) << "150 + 120, held at 255";
  EXPECT_EQ(reds.pixels[1 * 3 + 2], 170);
  EXPECT_EQ(reds.pixels[2 * 3 + 2], 120);

  // The identity remap leaves the channel for any strength; equal input
  // limits of 255 map with inLow 254.
  for (int strength : {0, 33, 100}) {
    CQvImage img;
    MakePicture(img, 13, 11, 9u + strength);
    const Layer in(img, img.pixels);
    img.MapChannelLevels(0, 255, 0, 255, 2, strength);
    EXPECT_TRUE(SameLayer(in, img.pixels)) << strength;
  }
  CQvImage top;
  MakeGreyRows(top, {{253, 254, 255}});
  top.MapChannelLevels(0, 255, 255, 255, 1, 100);
  EXPECT_EQ(top.pixels[2], 0);
  EXPECT_EQ(top.pixels[5], 0);
  EXPECT_EQ(top.pixels[8], 255);

  // Without a pixels layer the remap maps a zero-filled one and leaves the
  // base layer alone.
  CQvImage solid(3, 2, 10, 20, 30);
  solid.MapChannelLevels(100, 200, 0, 255, 3, 100);
  ASSERT_NE(solid.pixels, nullptr);
  EXPECT_EQ(solid.pixels[0], 100);
  EXPECT_EQ(solid.pixels[1], 0);
  EXPECT_EQ(solid.basePixels[0], 30);
}

}  // namespace
