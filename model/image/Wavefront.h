// Row passes in which each row reads the rewritten row before it, run on
// every thread of the row pool as a wavefront.
//
// Every row is cut into the same blocks of its length (its units: bytes,
// say), computed from left to right. Block k of row y may be computed once
// block k - 1 of row y is done and row y - 1 has finished the block's end
// plus a reach: typically what the block reads to its right, which is also
// as far as row y - 1 reads the old values the block overwrites. Row y - 1
// waited in the same way for its own predecessor, so one condition covers
// every earlier row.
//
// Blocks are not tied to threads: each thread takes the next block of the
// lowest row that may go on. A thread that loses its processor on a busy
// machine then holds up the rows after it for at most the block it is
// computing, not for the rest of a row; and the lowest unfinished row can
// always go on, so the pass always ends.
//
// Rows run in rounds with their row frames exactly as RunFramedItems runs
// items (ParallelRows.h): frames on the calling thread while no block is
// being computed, in the order of the single-threaded pass; a frame that
// answers false ends the pass with the rows before it computed whole and
// none after. A row of an earlier round is done, so the first row of a round
// waits for nothing. The work must not throw.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "model/image/ParallelRows.h"

class WavefrontRows {
 public:
  // Rows first .. end - 1 of `length` units each, in blocks of `block`
  // units; a block needs `reach` units of the row before past its end.
  WavefrontRows(int first, int end, int length, int block, int reach);

  // Computes blocks, block(y, begin, end) for units begin .. end - 1 of row
  // y, until every row is done; called by every thread of a round.
  template <class Block>
  void Drain(Block&& block) {
    for (int idle = 0;;) {
      const int low = low_.load(std::memory_order_acquire);
      if (low >= end_) return;
      bool worked = false;
      const int top = std::min(end_, low + window_);
      for (int y = low; y < top && !worked; ++y) {
        Row& row = rows_[y - first_];
        if (!Ready(y, row.next.load(std::memory_order_relaxed)) || row.busy.load(std::memory_order_relaxed) ||
            row.busy.exchange(true, std::memory_order_acquire))
          continue;
        const int k = row.next.load(std::memory_order_relaxed);
        if (Ready(y, k)) {
          const int begin = k * block_;
          const int stop = std::min(length_, begin + block_);
          block(y, begin, stop);
          row.next.store(k + 1, std::memory_order_relaxed);
          row.done.store(stop, std::memory_order_release);
          if (k + 1 == blocks_) RaiseLow(y + 1);
          worked = true;
        }
        row.busy.store(false, std::memory_order_release);
      }
      if (worked)
        idle = 0;
      else
        Idle(idle++);
    }
  }

 private:
  // One cache line per row, so threads working on neighbouring rows do not
  // share lines.
  struct alignas(64) Row {
    std::atomic<int> next{0};       // the next block to compute
    std::atomic<int> done{0};       // units finished
    std::atomic<bool> busy{false};  // a thread is computing one of its blocks
  };

  // Whether block k of row y may be computed now.
  bool Ready(int y, int k) const {
    if (k >= blocks_) return false;
    if (y == first_) return true;
    const int need = std::min(length_, std::min(length_, (k + 1) * block_) + reach_);
    return rows_[y - 1 - first_].done.load(std::memory_order_acquire) >= need;
  }
  // Rows finish in order, but the threads that finish them may announce it
  // out of order: the lowest unfinished row only ever moves up.
  void RaiseLow(int row) {
    int low = low_.load(std::memory_order_relaxed);
    while (low < row && !low_.compare_exchange_weak(low, row, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }
  static void Idle(int rounds);

  int first_;
  int end_;
  int length_;
  int block_;
  int reach_;
  int blocks_;
  int window_;  // rows beyond the lowest unfinished one that may be ready
  std::unique_ptr<Row[]> rows_;
  std::atomic<int> low_;
};

// Runs frame(y) (on the calling thread) and block(y, begin, end, slot) (on
// any thread of the pool) for the rows first .. end - 1, frame(y) always
// before the blocks of row y, each row cut into blocks as WavefrontRows
// describes. Returns the first row whose frame answered false, or end.
template <class Frame, class Block>
int RunFramedWavefront(int first, int end, int length, int block, int reach, Frame&& frame, Block&& work) {
  RowPool& pool = RowPool::Shared();
  if (pool.Threads() <= 1 || RowPool::InsideItem()) {
    for (int y = first; y < end; ++y) {
      if (!frame(y)) return y;
      for (int begin = 0; begin < length; begin += block) work(y, begin, std::min(length, begin + block), 0);
    }
    return end;
  }
  return RunFramedRounds(first, end, frame, [&](int begin, int stop) {
    if (stop == begin || length <= 0) return;
    WavefrontRows rows(begin, stop, length, block, reach);
    pool.ForEach(0, pool.Threads(), [&](int, int slot) {
      rows.Drain([&](int y, int from, int to) { work(y, from, to, slot); });
    });
  });
}
