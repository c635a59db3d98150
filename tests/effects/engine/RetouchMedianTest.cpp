/*
 * Checks RetouchMedian and RetouchNoiseRemoval against a reference that takes the middle rank of
 * each channel's window from the base layer. It runs them over many sizes, radii and values, then
 * works small cases by hand on a 3 x 3 image. RetouchBrightnessVividness is checked on three
 * worked colours. The last test makes the host clear its processing flag after a chosen pump. Each
 * operation must then return FALSE, post one message, and leave every row from the cancelling one
 * unwritten.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/RankReference.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::RefByteRule;
using enginetest::SameLayer;

namespace {

// mode 0: RetouchMedian with strength value; mode 1: noise removal with threshold value.
Layer MedianReference(const CQvImage& img, int radius, double value, int mode) {
  // The reference reads only the base layer and writes into its own copy of the current pixels, so
  // img is untouched until the operation runs.
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  // n is the window area and (n - 1) / 2 its middle rank: radius 1 gives n = 9 and rank 4, the
  // fifth of nine sorted values.
  const int n = (2 * radius + 1) * (2 * radius + 1);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      BYTE m[3];
      enginetest::ReferenceRanks(base, x, y, radius, (n - 1) / 2, m);
      if (mode == 0) {
        for (int c = 0; c < 3; ++c) {
          // d / value is the weight kept on the original. Strength 128, o = 200, m = 100 gives
          // 0.21875 x 100 + 156.25 = 178.125. When d equals value the result is o exactly. When d
          // is larger the weight goes past 1 and RefByteRule has to limit it.
          const int o = base.at(x, y, c), d = std::abs(o - m[c]);
          out.at(x, y, c) = RefByteRule((1 - d / value) * m[c] + d * o / value);
        }
      } else {
        // One channel differing from its median by more than the threshold replaces all three
        // channels with their medians, so a pixel is never partly replaced.
        bool replace = false;
        for (int c = 0; c < 3; ++c) replace = replace || std::abs(base.at(x, y, c) - m[c]) > value;
        for (int c = 0; c < 3; ++c) out.at(x, y, c) = replace ? m[c] : base.at(x, y, c);
      }
    }
  return out;
}

// A 3 x 3 image of one colour with another colour in the centre.
void CentredImage(CQvImage& img, const BYTE around[3], const BYTE centre[3]) {
  MakeImage(img, 3, 3, 5);
  enginetest::FillBaseColor(img, around[0], around[1], around[2]);
  // One row down and one pixel across from the start of the base layer is the middle of the 3 x 3
  // picture.
  BYTE* p = img.basePixels + img.Stride() + 3;
  for (int c = 0; c < 3; ++c) p[c] = centre[c];
}

// The operation writes the result layer, so the centre is read from pixels at the same offset that
// CentredImage used in the base layer.
const BYTE* Centre(const CQvImage& img) { return img.pixels + img.Stride() + 3; }

}  // namespace

TEST(RetouchMedian, BothMedianFiltersMatchSortedWindows) {
  ui::TestHost host;
  // Several of these sizes are smaller than the window in one or both directions, so edge handling
  // is covered.
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {5, 2}, {7, 3}, {4, 5},
                                    {13, 11}, {9, 9}, {17, 12}};
  for (const auto& size : sizes)
    for (int radius : {1, 2, 3})
      for (int mode : {0, 1})
        for (double value : {1.0, 30.0, 128.0, 255.0}) {
          CQvImage img;
          // The seed changes with size and radius, so each combination gets a different picture.
          MakeImage(img, size.width, size.height, size.width * 13u + size.height + radius * 3u);
          const Layer ref = MedianReference(img, radius, value, mode);
          const BOOL done = mode == 0 ? img.RetouchMedian(radius, value)
                                      : img.RetouchNoiseRemoval(radius, value);
          EXPECT_TRUE(done);
          ASSERT_TRUE(SameLayer(ref, img.pixels))
              << (mode ? "noise removal" : "median") << " radius " << radius << " value " << value;
        }
  // The illustration's largest radius, on an image just large enough and on one too small.
  for (const auto& size : {enginetest::Size{30, 28}, enginetest::Size{40, 12}}) {
    CQvImage img;
    MakeImage(img, size.width, size.height, 99);
    const Layer ref = MedianReference(img, 13, 128, 0);
    EXPECT_TRUE(img.RetouchMedian(13, 128));
    EXPECT_TRUE(SameLayer(ref, img.pixels));
  }
  // Successful runs post no message, and the progress position reads 0 once they are done.
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.GetProgressPos(), 0);
}

TEST(RetouchMedian, WorkedNumbers) {
  ui::TestHost host;
  CQvImage img;
  // Strength 128: 200 over a median of 100 gives 178 (178.125); 255 over 55
  // gives 255 (367.5 limited); a difference of exactly 128 keeps the pixel.
  const BYTE around[3] = {100, 55, 100}, centre[3] = {200, 255, 228};
  CentredImage(img, around, centre);
  EXPECT_TRUE(img.RetouchMedian(1, 128));
  EXPECT_EQ(Centre(img)[0], 178);
  EXPECT_EQ(Centre(img)[1], 255);
  // The blue difference is 228 - 100 = 128, equal to the strength, so the weight on the median is
  // 0 and the pixel stays 228.
  EXPECT_EQ(Centre(img)[2], 228);

  // Noise removal with threshold 1: medians one away leave the pixel, two
  // away replace it by the three medians; threshold 255 changes nothing.
  const BYTE pixel[3] = {50, 50, 50};
  // Around the grey pixel, eight neighbours hold green 51 or 52. The green window median is then
  // that value, so the difference is 1, not above 1, or 2, above it.
  const BYTE near[3] = {50, 51, 50}, far[3] = {50, 52, 50};
  CentredImage(img, near, pixel);
  EXPECT_TRUE(img.RetouchNoiseRemoval(1, 1));
  EXPECT_EQ(Centre(img)[1], 50);
  CentredImage(img, far, pixel);
  EXPECT_TRUE(img.RetouchNoiseRemoval(1, 1));
  EXPECT_EQ(Centre(img)[0], 50);
  EXPECT_EQ(Centre(img)[1], 52);
  EXPECT_EQ(Centre(img)[2], 50);
  MakeImage(img, 9, 7, 11);
  const Layer base(img, img.basePixels);
  // No channel difference can exceed 255, so the result must equal the base layer byte for byte.
  EXPECT_TRUE(img.RetouchNoiseRemoval(2, 255));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + c], base.at(x, y, c));
}

TEST(RetouchBrightnessVividness, WorkedNumbers) {
  ui::TestHost host;
  struct Case {
    short hue, vividness, brightness;
    BYTE in[3];   // blue, green, red
    BYTE out[3];
  };
  // Channels are blue, green, red. Brightness 50 lifts black to 50 and brightness -50 lowers white
  // to 205.
  const Case cases[] = {
      {0, 0, 50, {0, 0, 0}, {50, 50, 50}},
      {0, -25, 0, {90, 100, 110}, {101, 101, 101}},  // saturation 14.4 removed: grey of Y 101.9
      {0, 0, -50, {255, 255, 255}, {205, 205, 205}},
  };
  for (const Case& c : cases) {
    CQvImage img;
    // The picture is 2 x 1 and filled with one colour, so offset 3 is the second pixel and the
    // operation's output there is checked.
    MakeImage(img, 2, 1, 3);
    enginetest::FillBaseColor(img, c.in[0], c.in[1], c.in[2]);
    EXPECT_TRUE(img.RetouchBrightnessVividness(c.hue, c.vividness, c.brightness));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(img.pixels[3 + k], c.out[k]) << "channel " << k;
  }
}

// Each operation is first run with an uncancelled host to get the full result, then rerun on the
// same picture with cancelling. With after = 4, rows 0 to 2 match the full run and rows 3 to 7
// keep the kUnwritten marker; with after = 1, no row is written.
TEST(RetouchMedian, CancelStopsAtTheNextRowOnce) {
  using Op = std::function<BOOL(CQvImage&)>;
  const std::pair<const char*, Op> ops[] = {
      {"median", [](CQvImage& i) { return i.RetouchMedian(2, 64); }},
      {"noise", [](CQvImage& i) { return i.RetouchNoiseRemoval(1, 10); }},
      {"colour", [](CQvImage& i) { return i.RetouchBrightnessVividness(30, 10, 10); }},
  };
  for (const auto& [name, op] : ops) {
    for (long long after : {1LL, 4LL}) {  // the pump that clears the flag
      CQvImage full;
      MakeImage(full, 11, 8, 4);
      {
        // The scope ends this host before the cancelling host is made.
        ui::TestHost uncancelled;
        op(full);
      }
      ui::TestHost host;
      CQvImage img;
      MakeImage(img, 11, 8, 4);
      host.clearProcessingAfterPumps = after;
      EXPECT_FALSE(op(img)) << name;
      // Exactly one message is posted, the cancel notice, however many rows were left.
      ASSERT_EQ(host.messages.size(), 1u) << name;
      EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
      for (int y = 0; y < img.height; ++y)
        for (int i = 0; i < img.width * 3; ++i) {
          // Only the width x 3 image bytes of each row are compared; padding is not checked.
          const long long at = y * img.Stride() + i;
          const BYTE expected = y < after - 1 ? full.pixels[at] : enginetest::kUnwritten;
          ASSERT_EQ(img.pixels[at], expected) << name << " row " << y;
        }
    }
  }
}
