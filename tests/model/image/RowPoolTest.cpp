// The row pool: every item computed once, slots within the thread count,
// nested passes inline, exceptions carried back to the caller; and the
// parallel frame: frames on the calling thread in order, each before its
// item, and a stop that leaves exactly the items framed before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "model/image/ParallelRows.h"
#include "model/image/RowPool.h"
#include "tests/support/PoolThreads.h"

using testsupport::PoolSizes;
using testsupport::PoolThreads;

// ForEach passes the half-open range from its first to its second argument. hits also has room for
// items 0 to 4, so the check below proves nothing before the start is passed; a count of 0 proves
// an empty range calls nothing.
TEST(RowPool, EveryItemOnceAndSlotsWithinTheThreadCount) {
  for (int threads : PoolSizes()) {
    PoolThreads pool(threads);
    // The PoolThreads guard must have set the shared pool to this thread count, or the slot bound
    // checked below would prove nothing.
    ASSERT_EQ(RowPool::Shared().Threads(), threads);
    for (int count : {0, 1, 3, 1000}) {
      std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count) + 5);
      std::atomic<int> badSlot{0};
      RowPool::Shared().ForEach(5, 5 + count, [&](int item, int slot) {
        hits[static_cast<std::size_t>(item)].fetch_add(1);
        if (slot < 0 || slot >= threads) badSlot.fetch_add(1);
      });
      for (int i = 0; i < count + 5; ++i) EXPECT_EQ(hits[i].load(), i >= 5 ? 1 : 0) << threads << " threads, item " << i;
      EXPECT_EQ(badSlot.load(), 0);
    }
  }
}

// Outer items may run on a worker. Each inner pass must still run on the thread of its outer item,
// with slot 0.
TEST(RowPool, NestedPassRunsOnTheItemsThreadAndErrorsReachTheCaller) {
  PoolThreads pool(2);
  std::atomic<int> inner{0}, foreign{0};
  RowPool::Shared().ForEach(0, 8, [&](int, int) {
    const auto id = std::this_thread::get_id();
    RowPool::Shared().ForEach(0, 4, [&](int, int slot) {
      inner.fetch_add(1);
      if (std::this_thread::get_id() != id || slot != 0) foreign.fetch_add(1);
    });
  });
  // 8 outer items times 4 inner items gives 32 calls.
  EXPECT_EQ(inner.load(), 32);
  EXPECT_EQ(foreign.load(), 0);

  // The exception from item 17 must come out of ForEach on the caller. The pool must then run a
  // full pass of 50 again.
  EXPECT_THROW(RowPool::Shared().ForEach(0, 50, [](int item, int) {
    if (item == 17) throw std::runtime_error("row 17");
  }), std::runtime_error);
  // The pool is usable again afterwards.
  std::atomic<int> after{0};
  RowPool::Shared().ForEach(0, 50, [&](int, int) { after.fetch_add(1); });
  EXPECT_EQ(after.load(), 50);
}

// RunFramedItems runs each index's frame on the calling thread, in ascending order, before that
// index's item. It answers the index where it stopped, here the end, 300.
TEST(ParallelRows, FramesRunInOrderOnTheCallerBeforeTheirItems) {
  for (int threads : PoolSizes()) {
    PoolThreads pool(threads);
    const auto caller = std::this_thread::get_id();
    std::vector<int> framed;
    std::vector<std::atomic<int>> computed(300);
    std::atomic<int> early{0};
    const int end = RunFramedItems(
        0, 300,
        [&](int i) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          framed.push_back(i);
          return true;
        },
        [&](int i, int) {
          // The frame of an item has run before the item is computed.
          if (static_cast<int>(framed.size()) <= i) early.fetch_add(1);
          computed[static_cast<std::size_t>(i)].fetch_add(1);
        });
    EXPECT_EQ(end, 300);
    std::vector<int> inOrder(300);
    for (int i = 0; i < 300; ++i) inOrder[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(framed, inOrder) << threads << " threads";
    EXPECT_EQ(early.load(), 0);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(computed[static_cast<std::size_t>(i)].load(), 1);
  }
}

// A frame answering false at stopAt ends the run: the result is stopAt, frames ran for 0 to
// stopAt, and only items below stopAt were computed. With stopAt 0, one frame runs, 0 comes back
// and no item is computed.
TEST(ParallelRows, StoppedFrameLeavesExactlyTheItemsBeforeIt) {
  for (int threads : PoolSizes()) {
    for (int stopAt : {0, 1, 2, 7, 150}) {
      PoolThreads pool(threads);
      std::vector<std::atomic<int>> computed(200);
      int frames = 0;
      const int end = RunFramedItems(
          0, 200, [&](int i) { ++frames; return i != stopAt; },
          [&](int i, int) { computed[static_cast<std::size_t>(i)].fetch_add(1); });
      EXPECT_EQ(end, stopAt);
      EXPECT_EQ(frames, stopAt + 1) << "no frame after the one that stopped";
      for (int i = 0; i < 200; ++i)
        EXPECT_EQ(computed[static_cast<std::size_t>(i)].load(), i < stopAt ? 1 : 0)
            << threads << " threads, stop at " << stopAt << ", item " << i;
    }
  }
}
