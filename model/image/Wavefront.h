// Row passes in which each row reads the rewritten row before it, run on
// every thread of the row pool as a wavefront.
//
// A row is computed in blocks of its length from left to right and announces
// how far it has got after each block; before a block, the row waits until
// the row before it has got far enough (the pass says how far: typically the
// block's end plus whatever the block reads to its right, which is also as
// far as the row before reads the old values the block overwrites). The row
// before waited in the same way for its own predecessor, so one wait covers
// every earlier row. Rows are handed out in order, so the row waited for is
// always being computed or done and every wait ends.
//
// Rows run in rounds with their row frames exactly as RunFramedItems runs
// items (ParallelRows.h): frames on the calling thread while no row is being
// computed, in the order of the single-threaded pass; a frame that answers
// false ends the pass with the rows before it computed whole and none after.
// A row of an earlier round is done, so the first row of a round never
// waits. The work must not throw: a row that never finishes would hold up
// the rows after it.
#pragma once

#include <atomic>
#include <climits>
#include <memory>

#include "model/image/ParallelRows.h"

class WavefrontRows {
 public:
  // The progress of rows first .. end - 1, none of them started.
  WavefrontRows(int first, int end);

  // Waits until row y has finished `units` of its length; rows outside the
  // pass count as finished. Only the row after y waits for y.
  void WaitFor(int y, int units) const;
  // Announces that row y has finished its first `units`.
  void Reached(int y, int units) {
    if (y < first_ || y >= end_) return;
    Progress& p = progress_[y - first_];
    p.units.store(units, std::memory_order_seq_cst);
    const int wanted = p.wanted.load(std::memory_order_seq_cst);
    if (wanted > 0 && units >= wanted) p.units.notify_all();
  }
  // Announces that row y is done.
  void Done(int y) { Reached(y, INT_MAX); }

 private:
  // One cache line per row, so the thread that waits on a row does not
  // share its line with the rows other threads write.
  struct alignas(64) Progress {
    std::atomic<int> units{0};
    // What the row's one waiter, the row after it, sleeps for (0: none).
    mutable std::atomic<int> wanted{0};
  };
  int first_;
  int end_;
  std::unique_ptr<Progress[]> progress_;
};

// Runs frame(y) (on the calling thread) and work(y, slot, rows) (on any
// thread of the pool) for the rows first .. end - 1, frame(y) always before
// work(y); the work waits for the row before and announces its own progress
// through rows. Returns the first row whose frame answered false, or end.
template <class Frame, class Work>
int RunFramedWavefront(int first, int end, Frame&& frame, Work&& work) {
  WavefrontRows rows(first, end);
  return RunFramedItems(first, end, frame, [&](int y, int slot) {
    work(y, slot, rows);
    rows.Done(y);
  });
}
