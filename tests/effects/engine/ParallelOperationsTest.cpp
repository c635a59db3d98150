// The operations whose rows run on every core give the bytes of the
// single-threaded pass with the row pool at 1, 2 and all threads, on random
// pictures of odd sizes (their own tests compare them with the
// straightforward readings).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/support/PoolThreads.h"

namespace {

// Pairs a name used in failure messages with a callable that runs one effect on an image in place.
struct Operation {
  std::string name;
  std::function<void(CQvImage&)> run;
};

// A 5 x 5 kernel with weights of both signs.
const short kKernel[25] = {1, 2, 0, -1, 3, 2, 4, 1, 0, -2, 1, 5, 9, 5, 1, -2, 0, 1, 4, 2, 3, -1, 0, 2, 1};

// A polygon over much of the picture, in (column, stored row) coordinates.
void InRegion(CQvImage& img, const std::function<void(CRgn*, CRect*)>& run) {
  // The corners depend on width and height, so each test size gets its own region, and the box
  // covering the whole picture is passed as the region's bounds.
  const CPoint points[] = {{1, 2}, {img.width - 2, 1}, {img.width / 2, img.height - 1}, {2, img.height / 2}};
  CRgn region;
  region.CreatePolygonRgn(points, 4, ALTERNATE);
  CRect box(0, 0, img.width, img.height);
  run(&region, &box);
}

// Each entry must depend only on the image's starting bytes, since its output is compared across
// thread counts.
const Operation kOperations[] = {
    {"GaussianBlur", [](CQvImage& i) { i.GaussianBlur(2.5); }},
    {"ToGrayscale", [](CQvImage& i) { i.ToGrayscale(); }},
    {"FlipVertical", [](CQvImage& i) { i.FlipVertical(); }},
    {"FlipHorizontal", [](CQvImage& i) { i.FlipHorizontal(); }},
    {"FlipBoth", [](CQvImage& i) { i.FlipBoth(); }},
    {"Rotate180", [](CQvImage& i) { i.Rotate180(); }},
    {"RotateClockwise90", [](CQvImage& i) { i.RotateClockwise90(); }},
    {"RotateCounterClockwise90", [](CQvImage& i) { i.RotateCounterClockwise90(); }},
    {"RemoveNoise", [](CQvImage& i) { i.RemoveNoise(); }},
    {"RetouchMedian", [](CQvImage& i) { i.RetouchMedian(3, 100); }},
    {"RetouchNoiseRemoval", [](CQvImage& i) { i.RetouchNoiseRemoval(2, 20); }},
    {"RetouchBrightnessVividness", [](CQvImage& i) { i.RetouchBrightnessVividness(30, 20, -10); }},
    {"RetouchBlur", [](CQvImage& i) { i.RetouchBlur(2.5); }},
    {"RetouchDetail", [](CQvImage& i) { i.RetouchDetail(2.5, 0.7f); }},
    {"RegionBlur", [](CQvImage& i) { InRegion(i, [&](CRgn* r, CRect* b) { i.RegionBlur(r, b, 2.2); }); }},
    {"RegionBlurHorizontal",
     [](CQvImage& i) { InRegion(i, [&](CRgn* r, CRect* b) { i.RegionBlurHorizontal(r, b, 2.2); }); }},
    {"RegionBlurVertical",
     [](CQvImage& i) { InRegion(i, [&](CRgn* r, CRect* b) { i.RegionBlurVertical(r, b, 2.2); }); }},
    {"Convolve", [](CQvImage& i) { i.Convolve(kKernel, 5, 13); }},
    {"CorrectFocus", [](CQvImage& i) { i.CorrectFocus(kKernel, 5, 13, 0.8f); }},
    {"ConvolveInverted", [](CQvImage& i) { i.ConvolveInverted(kKernel, 5, 13); }},
    {"OilPainting", [](CQvImage& i) { i.OilPainting(2, 12); }},
    {"BrightnessMax", [](CQvImage& i) { i.BrightnessMax(4, 0); }},
    {"BrightnessMin", [](CQvImage& i) { i.BrightnessMin(3, 8); }},
    {"PaintArt", [](CQvImage& i) { i.PaintArt(2, 7); }},
    {"LightCloud", [](CQvImage& i) {
       // Copying base into pixels first gives these operations a defined pixels layer to draw on.
       enginetest::CopyBaseToPixels(i);
       i.LightCloud(9, 150);
     }},
    {"MapLevels", [](CQvImage& i) { i.MapLevels(10, 240, 30, 200, 0); }},
    {"MapLevels green", [](CQvImage& i) { i.MapLevels(10, 240, 30, 200, 2); }},
    {"CorrectGamma", [](CQvImage& i) { i.CorrectGamma(1.4, 0.8, 2.0); }},
    {"Invert", [](CQvImage& i) { i.Invert(); }},
    {"Posterize", [](CQvImage& i) { i.Posterize(5); }},
    {"TwoTone", [](CQvImage& i) { i.TwoTone(120); }},
    {"MetalGray", [](CQvImage& i) { i.MetalGray(40); }},
    {"Illustration", [](CQvImage& i) { i.Illustration(40, 90); }},
    {"PictureFrame", [](CQvImage& i) { i.PictureFrame(3, 10, 20, 30); }},
    {"MirrorHalfBoth", [](CQvImage& i) { i.MirrorHalfBoth(); }},
    {"GradationTopBottom", [](CQvImage& i) { i.GradationTopBottom(RGB(10, 200, 30), RGB(250, 5, 90), 0.7); }},
    {"FadeOutCircle", [](CQvImage& i) { i.FadeOutCircle(RGB(10, 200, 30), 20, 11, 1.3); }},
    {"HueGradationConcentric", [](CQvImage& i) { i.HueGradationConcentric(7, 40); }},
    {"GradationCircle", [](CQvImage& i) { i.GradationCircle(RGB(10, 200, 30), RGB(250, 5, 90), 20, 11, 1.3); }},
    {"GradationCornerInverse",
     [](CQvImage& i) { i.GradationCornerInverse(RGB(10, 200, 30), RGB(250, 5, 90), -3, 40, 0.6); }},
    {"GradationCenterLeftRight",
     [](CQvImage& i) { i.GradationCenterLeftRight(RGB(10, 200, 30), RGB(250, 5, 90), 7, 5, 1.0); }},
    {"HueGradationHexRotation", [](CQvImage& i) { i.HueGradationHexRotation(3, 7, 40); }},
    {"PatternDisc", [](CQvImage& i) { i.PatternDisc(3, 0.8, 200, 100, 50); }},
    {"PatternSphere", [](CQvImage& i) { i.PatternSphere(4, 7, 30, 0.9, 200, 100, 50, 2); }},
    {"PatternRaised", [](CQvImage& i) { i.PatternRaised(3, 9, 40, 0.7); }},
    {"PatternedSphere", [](CQvImage& i) {
       enginetest::CopyBaseToPixels(i);
       i.PatternedSphere(4, 7, 30, 0.9, 200, 100, 50, 3);
     }},
    {"PatternedDisc", [](CQvImage& i) {
       enginetest::CopyBaseToPixels(i);
       i.PatternedDisc(2, 0.6, 200, 100, 50);
     }},
    {"MosaicCylinder", [](CQvImage& i) { i.MosaicCylinder(4, 3, 20, 7.5, true, 3); }},
    {"MosaicCylinderAlt", [](CQvImage& i) { i.MosaicCylinderAlt(3, 5, -10, 2.5, false, 2); }},
    {"AddLightSphere", [](CQvImage& i) { i.AddLightSphere(20, 9, 30, 6, 250, 240, 10); }},
    {"AddLightCrossLaser", [](CQvImage& i) { i.AddLightCrossLaser(4, 40, 25, 3, 250, 240, 10); }},
    {"EdgesShaded", [](CQvImage& i) { i.EdgesShaded(20, 40); }},
    {"EdgesInColor", [](CQvImage& i) { i.EdgesInColor(30, RGB(1, 2, 3)); }},
    {"EdgesColor", [](CQvImage& i) { i.EdgesColor(20); }},
    {"ButtonRelief", [](CQvImage& i) { i.ButtonRelief(4, 40, -60); }},
    {"ChangeHSB", [](CQvImage& i) { i.ChangeHSB(-37, 12, -90); }},
    {"ChangeOverHSB", [](CQvImage& i) {
       // BaseToOver fills the over layer that ChangeOverHSB changes, and Outcome compares that
       // layer too.
       i.BaseToOver();
       i.ChangeOverHSB(100, 50, 30);
     }},
    {"ColorStripesVertical", [](CQvImage& i) { i.ColorStripesVertical(RGB(1, 2, 3)); }},
    {"ResizeNearest", [](CQvImage& i) { i.ResizeNearest(i.width * 2 + 3, i.height / 2 + 1); }},
    {"ResizeBilinear", [](CQvImage& i) { i.ResizeBilinear(i.width / 2 + 1, i.height * 2 - 3); }},
    {"ShrinkClean", [](CQvImage& i) { i.ShrinkClean(i.width / 3 + 1, i.height / 2, RGB(255, 255, 255)); }},
    {"LightCloud (target below base)", [](CQvImage& i) { i.LightCloud(5, 200); }},
    {"LightCross", [](CQvImage& i) {
       enginetest::CopyBaseToPixels(i);
       i.LightCross(12, 0.4, 2.0, 170);
     }},
    // Two passes, the first written into the base copy the second reads.
    {"BlindsCross", [](CQvImage& i) { i.BlindsCross(7, 0.6, 0.3); }},
    {"BlindsBothDiagonals", [](CQvImage& i) { i.BlindsBothDiagonals(5, 0.4, 0.7); }},
};

// Cancellable operations whose rows are independent: cancelled at the
// pump of row 5, rows 0 .. 3 hold the result and the rest what pixels held.
const Operation kCancellable[] = {
    {"RetouchMedian", [](CQvImage& i) { i.RetouchMedian(3, 100); }},
    {"RetouchNoiseRemoval", [](CQvImage& i) { i.RetouchNoiseRemoval(2, 20); }},
    {"RetouchBrightnessVividness", [](CQvImage& i) { i.RetouchBrightnessVividness(30, 20, -10); }},
};

// Every layer and the size after the operation.
struct Result {
  // The defaulted comparison checks the size and all three layers, and a missing layer is stored
  // as an empty vector.
  int width = 0, height = 0;
  std::vector<BYTE> pixels, base, over;
  bool operator==(const Result&) const = default;
};

// The same operation, size and seed rebuild identical input, so two calls differ only in the pool
// setting in force.
Result Outcome(const Operation& op, int width, int height, unsigned seed) {
  CQvImage img;
  enginetest::MakeImage(img, width, height, seed);
  op.run(img);
  Result r;
  r.width = img.width;
  r.height = img.height;
  auto copy = [&](const BYTE* layer) {
    // LayerBytes follows the current size, so after a resize the copy covers the new pixel
    // dimensions.
    return layer ? std::vector<BYTE>(layer, layer + img.LayerBytes()) : std::vector<BYTE>();
  };
  r.pixels = copy(img.pixels);
  // basePixels keeps the old size after a size change.
  if (img.basePixels && img.width == width) r.base = copy(img.basePixels);
  r.over = copy(img.overPixels);
  return r;
}

}  // namespace

// For each operation and size, the result with one pool thread is the reference, and every size
// from testsupport::PoolSizes must reproduce it byte for byte.
TEST(ParallelOperations, SameBytesOnEveryThreadCount) {
  ui::TestHost host;
  struct Size {
    int width, height;
  };
  for (const Operation& op : kOperations)
    for (const Size size : {Size{61, 47}, Size{5, 83}, Size{133, 9}, Size{23, 151}}) {
      testsupport::PoolThreads one(1);
      const Result single = Outcome(op, size.width, size.height, size.width * 7u + size.height);
      for (int threads : testsupport::PoolSizes()) {
        testsupport::PoolThreads pool(threads);
        EXPECT_TRUE(single == Outcome(op, size.width, size.height, size.width * 7u + size.height))
            << op.name << " " << size.width << " x " << size.height << " on " << threads << " threads";
      }
    }
}

TEST(ParallelOperations, CancelledPassLeavesWholeRows) {
  for (const Operation& op : kCancellable)
    for (int threads : testsupport::PoolSizes()) {
      ui::TestHost full;
      // done is the uncancelled result of the same operation on the same bytes.
      const Result done = Outcome(op, 37, 23, 11);
      testsupport::PoolThreads pool(threads);
      ui::TestHost host;
      // The host stops processing after five pumps; by the comment on kCancellable, that happens
      // at row 5's pump.
      host.clearProcessingAfterPumps = 5;
      CQvImage img;
      enginetest::MakeImage(img, 37, 23, 11);
      op.run(img);
      // The stride is held as long long so the byte offsets are computed in 64 bits.
      const long long stride = img.Stride();
      for (int y = 0; y < 23; ++y)
        for (int i = 0; i < 37 * 3; ++i) {
          // Rows 0 .. 3 must match the uncancelled run, and every later byte must still hold
          // kUnwritten.
          const BYTE want = y < 4 ? done.pixels[static_cast<std::size_t>(y * stride + i)] : enginetest::kUnwritten;
          ASSERT_EQ(img.pixels[y * stride + i], want) << op.name << " on " << threads << " threads, row " << y;
        }
      // The cancelled run must leave exactly one message in the host.
      EXPECT_EQ(host.messages.size(), 1u);
    }
}

// Cancelled at the pump of a row pass, of a column pass or of the last pass,
// every cancellable operation leaves the bytes the single-threaded pass
// leaves.
TEST(ParallelOperations, CancelledAnywhereLikeTheSingleThreadedPass) {
  // These operations run several passes, so no whole-row rule is checked for them; only equality
  // with the one-thread run cancelled at the same pump is required.
  const Operation cancellable[] = {
      {"RetouchBlur", [](CQvImage& i) { i.RetouchBlur(2.5); }},
      {"RetouchDetail", [](CQvImage& i) { i.RetouchDetail(2.5, 0.7f); }},
      {"RegionBlur", [](CQvImage& i) { InRegion(i, [&](CRgn* r, CRect* b) { i.RegionBlur(r, b, 2.2); }); }},
      {"CorrectFocus", [](CQvImage& i) { i.CorrectFocus(kKernel, 5, 13, 0.8f); }},
  };
  for (const Operation& op : cancellable)
    for (long long cancelAt : {3LL, 30LL, 100LL}) {
      // Each call makes a fresh host that stays alive through Outcome, so the pump count restarts
      // from zero every run.
      auto cancelled = [&] {
        ui::TestHost host;
        host.clearProcessingAfterPumps = cancelAt;
        return Outcome(op, 71, 29, 3);
      };
      testsupport::PoolThreads one(1);
      // The one-thread run is the reference for each cancel point.
      const Result single = cancelled();
      for (int threads : testsupport::PoolSizes()) {
        testsupport::PoolThreads pool(threads);
        EXPECT_TRUE(single == cancelled()) << op.name << " cancelled at pump " << cancelAt << " on " << threads
                                           << " threads";
      }
    }
}
