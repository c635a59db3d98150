// The frame shared by the tone, flip, metal, blinds, button and frame
// operations: input guard, allocation, progress per pass, row frame work.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/support/PoolThreads.h"

namespace {

// passes is the number of row passes the operation makes; each pass is expected to move progress
// by the image height.
struct Operation {
  std::string name;
  std::function<void(CQvImage&)> run;
  int passes;
};

// Arguments are fixed per operation. MetalGray, Illustration, BlindsCross and BlindsBothDiagonals
// are the entries expected to make two passes.
const Operation kOperations[] = {
    {"MapLevels", [](CQvImage& i) { i.MapLevels(0, 255, 10, 200, 0); }, 1},
    {"MapLevels red", [](CQvImage& i) { i.MapLevels(0, 255, 10, 200, 1); }, 1},
    {"CorrectGamma", [](CQvImage& i) { i.CorrectGamma(1.5, 1.0, 0.7); }, 1},
    {"Invert", [](CQvImage& i) { i.Invert(); }, 1},
    {"ToGrayscale", [](CQvImage& i) { i.ToGrayscale(); }, 1},
    {"Posterize", [](CQvImage& i) { i.Posterize(4); }, 1},
    {"TwoTone", [](CQvImage& i) { i.TwoTone(100); }, 1},
    {"FlipVertical", [](CQvImage& i) { i.FlipVertical(); }, 1},
    {"FlipHorizontal", [](CQvImage& i) { i.FlipHorizontal(); }, 1},
    {"FlipBoth", [](CQvImage& i) { i.FlipBoth(); }, 1},
    {"MetalGray", [](CQvImage& i) { i.MetalGray(30); }, 2},
    {"MetalColor", [](CQvImage& i) { i.MetalColor(30); }, 1},
    {"Illustration", [](CQvImage& i) { i.Illustration(30, 100); }, 2},
    {"BlindsVertical", [](CQvImage& i) { i.BlindsVertical(3, 3.0); }, 1},
    {"BlindsHorizontal", [](CQvImage& i) { i.BlindsHorizontal(3, 3.0); }, 1},
    {"BlindsLeftDiagonal", [](CQvImage& i) { i.BlindsLeftDiagonal(3, 3.0); }, 1},
    {"BlindsRightDiagonal", [](CQvImage& i) { i.BlindsRightDiagonal(3, 3.0); }, 1},
    {"BlindsCross", [](CQvImage& i) { i.BlindsCross(3, 3.0, -2.0); }, 2},
    {"BlindsBothDiagonals", [](CQvImage& i) { i.BlindsBothDiagonals(3, 3.0, -2.0); }, 2},
    {"ButtonRelief", [](CQvImage& i) { i.ButtonRelief(1, 40, 40); }, 1},
    {"PictureFrame", [](CQvImage& i) { i.PictureFrame(1, 1, 2, 3); }, 1},
};

}  // namespace

// The run starts at 5 on range 0..1000 with 7 rows, so a two-pass operation ends at 19. Pumps and
// wait-cursor begins count one per row per pass, and depth 0 means every begin was ended. Progress
// is shown once because the host keeps it visible.
TEST(EffectFrame, EveryOperationStepsOncePerRowOfEachPass) {
  for (const Operation& op : kOperations) {
    ui::TestHost host;
    host.SetProgressRange(0, 1000);
    host.SetProgressPos(5);
    CQvImage img;
    enginetest::MakeImage(img, 5, 7, 1);
    op.run(img);
    EXPECT_EQ(host.GetProgressPos(), 5 + 7 * op.passes) << op.name;
    EXPECT_EQ(host.pumpCalls, 7 * op.passes) << op.name;
    EXPECT_EQ(host.waitCursorBegins, 7 * op.passes) << op.name;
    EXPECT_EQ(host.waitCursorDepth, 0) << op.name;
    EXPECT_FALSE(host.frameEnabled) << op.name;
    EXPECT_EQ(host.showProgressCalls, 1) << op.name << ": shown once, then visible";
  }
}

// When the host does not keep progress visible, it is shown again at each row: BlindsCross makes
// two passes over 4 rows, giving 8 calls.
TEST(EffectFrame, HiddenStatusBarShowsProgressAtEveryRow) {
  ui::TestHost host;
  host.progressShownStaysVisible = false;
  CQvImage img;
  enginetest::MakeImage(img, 3, 4, 1);
  img.BlindsCross(5, 1.0, 1.0);
  EXPECT_EQ(host.showProgressCalls, 8);
}

// With no pixels layer the operation allocates one. The bytes from 7 × 3 = 21 up to the stride are
// never written, so they show the zero fill.
TEST(EffectFrame, MissingPixelsAreAllocatedZeroFilled) {
  for (const Operation& op : kOperations) {
    ui::TestHost host;
    CQvImage img;
    enginetest::MakeImage(img, 7, 3, 2, /*withPixels=*/false);
    op.run(img);
    ASSERT_NE(img.pixels, nullptr) << op.name;
    for (int y = 0; y < 3; ++y)
      for (long long i = 7 * 3; i < img.Stride(); ++i)
        EXPECT_EQ(img.pixels[y * img.Stride() + i], 0) << op.name << ": padding";
  }
  // Levels on the red channel write only red: the rest stays 0.
  CQvImage img(2, 1, 200, 100, 50);
  // Identity levels applied to the red channel only; offsets 0 and 1 are blue and green in the
  // layer's byte order.
  img.MapLevels(0, 255, 0, 255, 1);
  EXPECT_EQ(img.pixels[0], 0);
  EXPECT_EQ(img.pixels[1], 0);
  EXPECT_EQ(img.pixels[2], 200);
}

// With no base layer the operation returns before allocating pixels. Height 0 still allocates but
// runs no rows, so progress and pumps stay at 0.
TEST(EffectFrame, WithoutBaseNothingHappensAndHeightZeroOnlyAllocates) {
  for (const Operation& op : kOperations) {
    ui::TestHost host;
    host.SetProgressRange(0, 10);
    CQvImage noBase;
    noBase.width = 4;
    noBase.height = 3;
    noBase.bytesPerPixel = 3;
    op.run(noBase);
    EXPECT_EQ(noBase.pixels, nullptr) << op.name;

    CQvImage flat(4, 0, 1, 2, 3);
    op.run(flat);
    EXPECT_NE(flat.pixels, nullptr) << op.name;
    EXPECT_EQ(host.GetProgressPos(), 0) << op.name;
    EXPECT_EQ(host.pumpCalls, 0) << op.name;
  }
}

// Each Invert steps 6 rows on a range of 12, giving 6 and then 12. The third call cannot pass the
// top of the range.
TEST(EffectFrame, ProgressAddsUpAndStopsAtTheEndOfTheRange) {
  ui::TestHost host;
  CQvImage img(3, 6, 10, 20, 30);
  host.SetProgressRange(0, 12);
  img.Invert();
  EXPECT_EQ(host.GetProgressPos(), 6);
  img.Invert();
  EXPECT_EQ(host.GetProgressPos(), 12);
  img.Invert();
  EXPECT_EQ(host.GetProgressPos(), 12);
}

// Rows 2..9 are requested. The fourth pump clears the flag, so only rows 2, 3 and 4 run and the
// call returns false with one cancel message. No progress moves and no wait cursor begins, unlike
// the effect-frame passes.
TEST(EffectFrame, CancellablePassStopsAtTheRowAfterTheFlagIsCleared) {
  ui::TestHost host;
  host.clearProcessingAfterPumps = 4;  // the cancel button, during the third row
  std::vector<int> rows;
  EXPECT_FALSE(engine::RunCancellableRows(2, 10, [&](int y) { rows.push_back(y); }));
  EXPECT_EQ(rows, (std::vector<int>{2, 3, 4}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  EXPECT_EQ(host.GetProgressPos(), 0);
  EXPECT_EQ(host.waitCursorBegins, 0);

  // The flag is never cleared here, so all 3 rows run, the call returns true and nothing is shown.
  ui::TestHost uncancelled;
  rows.clear();
  EXPECT_TRUE(engine::RunCancellableRows(0, 3, [&](int y) { rows.push_back(y); }));
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_TRUE(uncancelled.messages.empty());
}

// The last argument 2 makes each row step progress by 2 (3 + 82 = 85), while pumps and wait-cursor
// begins still count one per row. Every row must run exactly once, with a slot below Slots(), at
// every pool size.
TEST(EffectFrame, ParallelPassMakesTheFramesOfTheSingleThreadedPass) {
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    ui::TestHost host;
    host.SetProgressRange(0, 1000);
    host.SetProgressPos(3);
    CQvImage img;
    enginetest::MakeImage(img, 5, 41, 1);
    // Atomic counters, because rows run on pool threads.
    std::vector<std::atomic<int>> rows(41);
    engine::RunRowsInParallel(img, [&](int y, int slot) {
      EXPECT_LT(slot, engine::Slots());
      rows[static_cast<std::size_t>(y)].fetch_add(1);
    }, 2);
    EXPECT_EQ(host.GetProgressPos(), 3 + 41 * 2) << threads << " threads";
    EXPECT_EQ(host.pumpCalls, 41);
    EXPECT_EQ(host.waitCursorBegins, 41);
    EXPECT_EQ(host.waitCursorDepth, 0);
    EXPECT_FALSE(host.frameEnabled);
    EXPECT_EQ(host.showProgressCalls, 1);
    for (const auto& r : rows) EXPECT_EQ(r.load(), 1);
  }
}

// A cancel at pump n must leave exactly rows 2 to n, whatever the thread count. Cancel at 1 runs
// no row, and cancel at 30 runs rows 2..30. pumpCalls equal to n means no row pumps after the
// cancel.
TEST(EffectFrame, CancelledParallelPassLeavesExactlyTheRowsBeforeTheCancel) {
  for (int threads : testsupport::PoolSizes()) {
    for (int cancelAt : {1, 4, 30}) {
      testsupport::PoolThreads pool(threads);
      ui::TestHost host;
      host.clearProcessingAfterPumps = cancelAt;  // the pump of row 2 + cancelAt - 1
      std::vector<std::atomic<int>> rows(60);
      EXPECT_FALSE(engine::RunCancellableRowsInParallel(
          2, 60, [&](int y, int) { rows[static_cast<std::size_t>(y)].fetch_add(1); }));
      for (int y = 0; y < 60; ++y)
        EXPECT_EQ(rows[static_cast<std::size_t>(y)].load(), y >= 2 && y < 2 + cancelAt - 1 ? 1 : 0)
            << threads << " threads, cancel at pump " << cancelAt << ", row " << y;
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
      EXPECT_EQ(host.pumpCalls, cancelAt);
    }
    // An uncancelled parallel pass runs all 9 rows and shows no message.
    ui::TestHost uncancelled;
    std::atomic<int> count{0};
    EXPECT_TRUE(engine::RunCancellableRowsInParallel(0, 9, [&](int, int) { count.fetch_add(1); }));
    EXPECT_EQ(count.load(), 9);
    EXPECT_TRUE(uncancelled.messages.empty());
  }
}
