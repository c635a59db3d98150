// Rows of a pass in which each row reads what the rows before it wrote a
// few columns ahead of the pixel (error diffusion): row y may compute its
// columns up to x once row y - 1 has finished its columns up to x + lead.
// The rows are the items of a framed pass (ParallelRows.h), so they are
// handed out in order and each one follows the row before it on another
// thread, a fixed number of columns behind, in blocks of columns. Every
// pixel still reads exactly the values the row-by-row pass gives it, so the
// bytes are the same on any number of threads.
//
// A row publishes how many of its columns are final after each block; the
// row after it waits for the count it needs. The rows in flight are
// consecutive and at most one per thread, so a pass that keeps the rows it
// reads back in a ring needs RingRows(reach) of them. A row's work must not
// throw: the row after it would wait for it for ever.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <thread>
#include <vector>

#include "effects/engine/EffectFrame.h"

namespace engine {

class RowWavefront {
 public:
  // Rows first .. end - 1 of the pass.
  RowWavefront(int first, int end)
      : first_(first), done_(static_cast<std::size_t>(std::max(0, end - first))) {}

  // Rows to keep in a ring when a row reads the `reach` rows above it: the
  // rows in flight, one per thread, and the reach of the lowest of them.
  static int RingRows(int reach) { return Slots() + reach; }

  // Columns 0 .. columns - 1 of row y are final.
  void Publish(int y, int columns) {
    done_[static_cast<std::size_t>(y - first_)].columns.store(columns, std::memory_order_release);
  }
  // The whole of row y is final.
  void Finish(int y) { Publish(y, INT_MAX); }

  // Waits until row y - 1 has published at least `columns` columns; the
  // first row waits for nothing.
  void WaitForRowAbove(int y, int columns) const {
    if (y <= first_) return;
    const std::atomic<int>& done = done_[static_cast<std::size_t>(y - 1 - first_)].columns;
    for (int spin = 0; done.load(std::memory_order_acquire) < columns; ++spin) {
      if (spin < kSpins) Pause();
      else std::this_thread::yield();
    }
  }

 private:
  // The row above is usually a block of columns ahead, a few microseconds:
  // a waiting row spins that long, then gives its core away between looks
  // (a thread descheduled in the middle of the row above). A publish is a
  // plain store, no call into the system.
  static constexpr int kSpins = 2048;

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }

  // A row's count on a cache line of its own, so that the rows publishing
  // side by side do not take the line from one another.
  struct alignas(64) Count {
    std::atomic<int> columns{0};
  };

  int first_;
  std::vector<Count> done_;
};

// Runs the rows first .. end - 1 as a framed pass: frame(y) on the calling
// thread, as the row-by-row pass runs it before row y, and row(y, slot,
// wavefront) on any thread; the row waits through the wavefront for the row
// above and calls Finish(y) (or publishes every column) before it returns.
template <class Frame, class Row>
void RunWavefrontRows(int first, int end, Frame&& frame, Row&& row) {
  RowWavefront wavefront(first, end);
  RunFramedItems(
      first, end,
      [&](int y) {
        frame(y);
        return true;
      },
      [&](int y, int slot) { row(y, slot, wavefront); });
}

}  // namespace engine
