// The operations whose rows run on every core give the bytes of the
// single-threaded pass with the row pool at 1, 2 and all threads, on random
// pictures of odd sizes (their own tests compare them with the
// straightforward readings).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/support/PoolThreads.h"

namespace {

struct Operation {
  std::string name;
  std::function<void(CQvImage&)> run;
};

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
  int width = 0, height = 0;
  std::vector<BYTE> pixels, base, over;
  bool operator==(const Result&) const = default;
};

Result Outcome(const Operation& op, int width, int height, unsigned seed) {
  CQvImage img;
  enginetest::MakeImage(img, width, height, seed);
  op.run(img);
  Result r;
  r.width = img.width;
  r.height = img.height;
  auto copy = [&](const BYTE* layer) {
    return layer ? std::vector<BYTE>(layer, layer + img.LayerBytes()) : std::vector<BYTE>();
  };
  r.pixels = copy(img.pixels);
  // basePixels keeps the old size after a size change.
  if (img.basePixels && img.width == width) r.base = copy(img.basePixels);
  r.over = copy(img.overPixels);
  return r;
}

}  // namespace

TEST(ParallelOperations, SameBytesOnEveryThreadCount) {
  ui::TestHost host;
  struct Size {
    int width, height;
  };
  for (const Operation& op : kOperations)
    for (const Size size : {Size{61, 47}, Size{5, 83}, Size{133, 9}}) {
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
      const Result done = Outcome(op, 37, 23, 11);
      testsupport::PoolThreads pool(threads);
      ui::TestHost host;
      host.clearProcessingAfterPumps = 5;
      CQvImage img;
      enginetest::MakeImage(img, 37, 23, 11);
      op.run(img);
      const long long stride = img.Stride();
      for (int y = 0; y < 23; ++y)
        for (int i = 0; i < 37 * 3; ++i) {
          const BYTE want = y < 4 ? done.pixels[static_cast<std::size_t>(y * stride + i)] : enginetest::kUnwritten;
          ASSERT_EQ(img.pixels[y * stride + i], want) << op.name << " on " << threads << " threads, row " << y;
        }
      EXPECT_EQ(host.messages.size(), 1u);
    }
}
