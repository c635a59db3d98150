// The wavefront's schedule, checked as it runs: every block starts only
// once its row's earlier blocks and the row before, up to the block's end
// plus the reach, are finished; every block runs once; the frames run in
// order on the caller, and a frame that stops leaves whole rows before it
// and nothing after.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model/image/Wavefront.h"
#include "tests/support/PoolThreads.h"

namespace {

struct Schedule {
  int rows, length, block, reach, stopAt;  // stopAt: the frame that answers false, or -1
};

const Schedule kSchedules[] = {
    {40, 1000, 64, 10, -1},  {57, 999, 100, 250, -1}, {30, 50, 64, 3, -1},  {64, 777, 32, 0, -1},
    {200, 600, 16, 40, 130}, {25, 400, 50, 60, 0},    {25, 400, 50, 60, 1}, {3, 10, 1, 1, -1},
    // Few blocks for a long reach: the rows, not the threads, limit how many
    // run at once, so threads wait for exactly the condition.
    {120, 400, 50, 120, -1}, {150, 300, 30, 45, -1},  {100, 90, 10, 25, -1},
};

}  // namespace

TEST(Wavefront, BlocksWaitForTheirRowAndTheRowBefore) {
  for (int threads : testsupport::PoolSizes())
    for (const Schedule& s : kSchedules) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << s.rows << " rows of " << s.length << " in blocks of "
                                      << s.block << ", reach " << s.reach << ", stop at " << s.stopAt);
      testsupport::PoolThreads pool(threads);
      const int first = 5, end = first + s.rows;
      std::vector<std::atomic<int>> finished(static_cast<std::size_t>(end));  // units finished per row
      std::atomic<int> early{0}, outOfOrder{0}, unframed{0}, badSlot{0}, spin{0};
      std::vector<int> framed;
      const auto caller = std::this_thread::get_id();
      const int stopped = RunFramedWavefront(
          first, end, s.length, s.block, s.reach,
          [&](int y) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            framed.push_back(y);
            return y != first + s.stopAt;
          },
          [&](int y, int begin, int stop, int slot) {
            if (slot < 0 || slot >= threads) badSlot.fetch_add(1);
            if (static_cast<int>(framed.size()) <= y - first) unframed.fetch_add(1);
            if (finished[static_cast<std::size_t>(y)].load(std::memory_order_acquire) != begin) outOfOrder.fetch_add(1);
            const int need = std::min(s.length, stop + s.reach);
            if (y > first && finished[static_cast<std::size_t>(y - 1)].load(std::memory_order_acquire) < need)
              early.fetch_add(1);
            // A block that takes a moment, so threads that wait are there
            // to take the next block the moment the schedule allows it.
            for (int i = 0; i < 2000; ++i) spin.fetch_add(1, std::memory_order_relaxed);
            finished[static_cast<std::size_t>(y)].store(stop, std::memory_order_release);
          });
      const int expectedEnd = s.stopAt >= 0 ? first + s.stopAt : end;
      EXPECT_EQ(stopped, expectedEnd);
      EXPECT_EQ(early.load(), 0) << "blocks started before the row before had got far enough";
      EXPECT_EQ(outOfOrder.load(), 0) << "blocks of a row out of order";
      EXPECT_EQ(unframed.load(), 0) << "blocks computed before their row's frame";
      EXPECT_EQ(badSlot.load(), 0);
      ASSERT_FALSE(framed.empty());
      EXPECT_EQ(framed.back(), s.stopAt >= 0 ? expectedEnd : end - 1);
      for (std::size_t i = 0; i < framed.size(); ++i) EXPECT_EQ(framed[i], first + static_cast<int>(i));
      for (int y = first; y < end; ++y)
        EXPECT_EQ(finished[static_cast<std::size_t>(y)].load(), y < expectedEnd ? s.length : 0) << "row " << y;
    }
}
