// Row passes computed on every thread of the row pool (RowPool.h) while the
// calling thread, the user interface's, keeps the row frames.
//
// The items (rows, or bands of columns) run in rounds. The calling thread
// first runs the frames of a round's items, in item order, while no item is
// being computed, so the message pump's handlers (repaints, the cancel
// button) only ever see whole rows; then every thread computes the round's
// items; then the next round follows. The sequence of progress steps, pumps,
// frame disabling and wait cursors is the one the single-threaded pass makes.
// A frame that answers false ends the pass before its item: the items framed
// before it are computed, none after. With one thread the frames and the
// items simply alternate.
//
// Rounds grow while they take less than a few milliseconds and shrink when
// they take much longer, so the pump still runs several times a second; the
// sizes never change which bytes are written.
#pragma once

#include <algorithm>
#include <chrono>

#include "model/image/RowPool.h"

class RoundPlan {
 public:
  explicit RoundPlan(int threads) : threads_(threads), size_(threads) {}
  int Size() const { return size_; }
  void Took(std::chrono::steady_clock::duration elapsed) {
    if (elapsed < std::chrono::milliseconds(4) && size_ < (1 << 20))
      size_ *= 2;
    else if (elapsed > std::chrono::milliseconds(16))
      size_ = std::max(threads_, size_ / 2);
  }

 private:
  int threads_;
  int size_;
};

// The rounds of a parallel pass: frames the next round's items on the
// calling thread, in order, then has round(begin, stop) compute the framed
// items begin .. stop - 1; returns the first item whose frame answered
// false, or end.
template <class Frame, class Round>
int RunFramedRounds(int first, int end, Frame&& frame, Round&& round) {
  RoundPlan plan(RowPool::Shared().Threads());
  for (int i = first; i < end;) {
    const int limit = std::min(end, i + plan.Size());
    int framed = i;
    while (framed < limit && frame(framed)) ++framed;
    const auto start = std::chrono::steady_clock::now();
    round(i, framed);
    plan.Took(std::chrono::steady_clock::now() - start);
    if (framed < limit) return framed;
    i = framed;
  }
  return end;
}

// Runs frame(i) (on the calling thread) and work(i, slot) (on any thread of
// the pool) for the items first .. end - 1, frame(i) always before work(i);
// returns the first item whose frame answered false, or end.
template <class Frame, class Work>
int RunFramedItems(int first, int end, Frame&& frame, Work&& work) {
  RowPool& pool = RowPool::Shared();
  if (pool.Threads() <= 1 || RowPool::InsideItem()) {
    for (int i = first; i < end; ++i) {
      if (!frame(i)) return i;
      work(i, 0);
    }
    return end;
  }
  return RunFramedRounds(first, end, frame, [&](int begin, int stop) { pool.ForEach(begin, stop, work); });
}
