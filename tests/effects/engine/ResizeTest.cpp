#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "effects/engine/RowSteps.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/PhotoMosaicReferences.h"
#include "tests/effects/engine/ZeroLayer.h"
#include "tests/support/PoolThreads.h"

namespace {

using enginetest::AreaShrinkReference;
using enginetest::BilinearReference;
using enginetest::CopyBaseToPixels;
using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;
using enginetest::ZeroLayer;

// Straightforward readings of the three resamplings, pixel by pixel.
Layer NearestReference(const Layer& in, int w1, int h1) {
  Layer out = ZeroLayer(w1, h1);
  const double sx = static_cast<double>(w1) / (in.width - 1), sy = static_cast<double>(h1) / (in.height - 1);
  for (int y = 0; y < h1; ++y)
    for (int x = 0; x < w1; ++x)
      for (int k = 0; k < 3; ++k)
        out.at(x, y, k) = in.at(static_cast<int>(x / sx + 0.5), static_cast<int>(y / sy + 0.5), k);
  return out;
}

Layer ShrinkCleanReference(const Layer& in, int w1, int h1, COLORREF ignore) {
  Layer out = ZeroLayer(w1, h1);
  const double sx = static_cast<double>(w1) / (in.width - 1), sy = static_cast<double>(h1) / (in.height - 1);
  const BYTE ib = static_cast<BYTE>(ignore >> 16), ig = static_cast<BYTE>(ignore >> 8), ir = static_cast<BYTE>(ignore);
  for (int y = 0; y < h1; ++y)
    for (int x = 0; x < w1; ++x) {
      const int x0 = static_cast<int>(x / sx), y0 = static_cast<int>(y / sy);
      long long sum[3] = {0, 0, 0}, count = 0;
      for (int yy = y0; yy < y0 + static_cast<int>(1 / sy); ++yy)
        for (int xx = x0; xx < x0 + static_cast<int>(1 / sx); ++xx) {
          if (in.at(xx, yy, 0) == ib && in.at(xx, yy, 1) == ig && in.at(xx, yy, 2) == ir) continue;
          for (int k = 0; k < 3; ++k) sum[k] += in.at(xx, yy, k);
          ++count;
        }
      const BYTE ignored[3] = {ib, ig, ir};
      for (int k = 0; k < 3; ++k) out.at(x, y, k) = count ? static_cast<BYTE>(sum[k] / count) : ignored[k];
    }
  return out;
}

// The photo mosaic's shrink and enlargement read the pixels layer; the
// resize operations read the base layer.
enum class Kind { Nearest, Bilinear, Clean, MosaicShrink, MosaicEnlarge };
constexpr Kind kAllKinds[] = {Kind::Nearest, Kind::Bilinear, Kind::Clean, Kind::MosaicShrink, Kind::MosaicEnlarge};

bool ReadsPixels(Kind kind) { return kind == Kind::MosaicShrink || kind == Kind::MosaicEnlarge; }

void RunResize(CQvImage& img, Kind kind, int w, int h, COLORREF ignore = 0xFFFFFF) {
  if (kind == Kind::Nearest) img.ResizeNearest(w, h);
  if (kind == Kind::Bilinear) img.ResizeBilinear(w, h);
  if (kind == Kind::Clean) img.ShrinkClean(w, h, ignore);
  if (kind == Kind::MosaicShrink) img.ShrinkTo(w, h);
  if (kind == Kind::MosaicEnlarge) img.EnlargeTo(w, h);
}

Layer Reference(const Layer& in, Kind kind, int w, int h, COLORREF ignore = 0xFFFFFF) {
  if (kind == Kind::Nearest) return NearestReference(in, w, h);
  if (kind == Kind::Bilinear || kind == Kind::MosaicEnlarge) return BilinearReference(in, w, h);
  if (kind == Kind::MosaicShrink) return AreaShrinkReference(in, w, h);
  return ShrinkCleanReference(in, w, h, ignore);
}

TEST(Resize, MatchesReferencesAndLeavesOnlyTheNewLayer) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w0, h0, w1, h1;
  };
  const Case cases[] = {{1, 1, 1, 1}, {1, 1, 3, 2}, {1, 5, 4, 9}, {6, 1, 3, 4}, {2, 2, 4, 4},  {5, 3, 5, 3},
                        {13, 11, 7, 5}, {13, 11, 29, 23}, {37, 20, 3, 2}, {40, 30, 20, 15}, {7, 9, 1, 1}};
  for (Kind kind : kAllKinds) {
    for (const Case& c : cases) {
      CQvImage img;
      MakeImage(img, c.w0, c.h0, 7u + c.w0 * 13u + c.h1);
      if (ReadsPixels(kind)) CopyBaseToPixels(img);
      img.overPixels = img.AllocLayer(true);
      img.maskPixels = img.AllocLayer(true);
      const Layer in(img, img.basePixels);
      // Some white pixels for the clean shrink to leave out.
      const COLORREF ignore = RGB(in.at(0, 0, 2), in.at(0, 0, 1), in.at(0, 0, 0));
      const int before = host.GetProgressPos();
      RunResize(img, kind, c.w1, c.h1, ignore);
      const std::string what = std::to_string(int(kind)) + ": " + std::to_string(c.w0) + "x" +
                               std::to_string(c.h0) + " to " + std::to_string(c.w1) + "x" + std::to_string(c.h1);
      ASSERT_EQ(img.width, c.w1) << what;
      ASSERT_EQ(img.height, c.h1) << what;
      EXPECT_TRUE(SameLayer(Reference(in, kind, c.w1, c.h1, ignore), img.pixels)) << what;
      // The enlargement steps no progress.
      EXPECT_EQ(host.GetProgressPos() - before, kind == Kind::MosaicEnlarge ? 0 : c.h1) << what;
      EXPECT_EQ(img.basePixels, nullptr) << what;
      EXPECT_EQ(img.overPixels, nullptr) << what;
      EXPECT_EQ(img.maskPixels, nullptr) << what;
    }
  }
  EXPECT_EQ(host.waitCursorDepth, 0);
}

// The bilinear rows go 8 output pixels at a time where the processor allows
// (a group whose source bytes span more than 64 bytes, and the pixels after
// the last group, take the plain loop): the resize and the photo mosaic's
// enlargement give the straightforward reading's bytes with the vector path
// and without it, at every thread count, on pictures wide enough for whole
// groups, enlarged (about 2, 2.3 and 8 times), kept and reduced (to 0.4, a
// group's source bytes just under or over 64, and to a ninth).
TEST(Resize, BilinearRowsMatchTheReadingAtEveryStepAndThreadCount) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w0, h0, w1, h1;
  };
  const Case cases[] = {{301, 3, 602, 6}, {37, 5, 83, 7},  {9, 9, 8, 8},    {11, 2, 88, 17}, {64, 1, 64, 9},
                        {101, 4, 40, 3},  {63, 3, 23, 3},  {69, 3, 24, 2},  {200, 2, 23, 2}, {1, 3, 17, 5},
                        {2, 1, 33, 1}};
  for (Kind kind : {Kind::Bilinear, Kind::MosaicEnlarge})
    for (const Case& c : cases) {
      CQvImage source;
      MakeImage(source, c.w0, c.h0, 3u + c.w0 * 7u + c.w1);
      const Layer in(source, source.basePixels);
      const Layer expected = BilinearReference(in, c.w1, c.h1);
      for (int step : {64, 1})
        for (int threads : testsupport::PoolSizes()) {
          testsupport::PoolThreads pool(threads);
          CQvImage img;
          MakeImage(img, c.w0, c.h0, 3u + c.w0 * 7u + c.w1);
          if (ReadsPixels(kind)) CopyBaseToPixels(img);
          const int previous = engine::LimitRowStep(step);
          RunResize(img, kind, c.w1, c.h1);
          engine::LimitRowStep(previous);
          ASSERT_EQ(img.width, c.w1);
          EXPECT_TRUE(SameLayer(expected, img.pixels))
              << int(kind) << ": " << c.w0 << "x" << c.h0 << " to " << c.w1 << "x" << c.h1 << ", step " << step
              << ", " << threads << " threads";
        }
    }
}

TEST(Resize, WorkedNumbers) {
  ui::TestHost host;
  // Same size is not the identity: the nearest keeps column x while x / W <
  // 0.5 and takes x - 1 beyond; the bilinear blends in the left neighbour.
  CQvImage row;
  MakeImage(row, 4, 1, 1);
  for (int x = 0; x < 4; ++x) row.basePixels[x * 3] = static_cast<BYTE>(80 * x);
  row.ResizeNearest(4, 1);
  EXPECT_EQ(row.pixels[0], 0);
  EXPECT_EQ(row.pixels[3], 80);
  EXPECT_EQ(row.pixels[6], 160) << "column 2 maps to 1.5, which rounds to itself";
  EXPECT_EQ(row.pixels[9], 160) << "column 3 maps to 2.25: column 2 twice, the last one dropped";
  MakeImage(row, 4, 1, 1);
  for (int x = 0; x < 4; ++x) row.basePixels[x * 3] = static_cast<BYTE>(80 * x);
  row.ResizeBilinear(4, 1);
  EXPECT_EQ(row.pixels[3], 60) << "1/4 of column 0 and 3/4 of column 1";
  EXPECT_EQ(row.pixels[9], 180) << "3/4 of column 2 and 1/4 of column 3";

  // A 2 x 2 picture doubled maps the columns to 0, 0.25, 0.5, 0.75.
  CQvImage two;
  MakeImage(two, 2, 2, 1);
  enginetest::FillBaseColor(two, 0, 0, 0);
  for (int y = 0; y < 2; ++y) two.basePixels[y * 8 + 3] = 200;
  two.ResizeBilinear(4, 4);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(two.pixels[2 * 12 + x * 3], 50 * x);

  // 100 x 100 to 20 x 20 averages 4 x 4 blocks; white (the default ignored
  // colour) is left out, and an all-white block stays white.
  CQvImage big;
  MakeImage(big, 100, 100, 1);
  enginetest::FillBaseColor(big, 255, 255, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) {
      BYTE* p = big.basePixels + y * big.Stride() + x * 3;
      p[0] = static_cast<BYTE>(10 + x), p[1] = 20, p[2] = 30;
    }
  big.ShrinkClean(20, 20, 0xFFFFFF);
  EXPECT_EQ(big.pixels[0], 10) << "(10 + 11) / 2, the white half ignored";
  EXPECT_EQ(big.pixels[1], 20);
  EXPECT_EQ(big.pixels[2], 30);
  EXPECT_EQ(big.pixels[3], 255);
}

TEST(Resize, SizesThatCannotBeHeldChangeNothing) {
  ui::TestHost host;
  const struct {
    int w, h;
  } bad[] = {{0, 5}, {5, 0}, {-3, 4}, {INT_MAX, 2}, {1 << 29, 3}, {80000000, 80000000}};
  for (Kind kind : kAllKinds)
    for (const auto& b : bad) {
      CQvImage img;
      MakeImage(img, 3, 2, 5);
      BYTE* pixels = img.pixels;
      const Layer before(img, img.pixels);
      RunResize(img, kind, b.w, b.h);
      EXPECT_EQ(img.width, 3);
      EXPECT_EQ(img.height, 2);
      EXPECT_EQ(img.pixels, pixels);
      EXPECT_TRUE(SameLayer(before, img.pixels));
      EXPECT_NE(img.basePixels, nullptr);
    }
  EXPECT_EQ(host.GetProgressPos(), 0);
}

}  // namespace
