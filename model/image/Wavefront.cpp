// The progress counters of a wavefront pass (Wavefront.h). A waiting row
// spins briefly, then yields its processor: the row it waits for is on
// another thread and usually a block away, but on a busy machine that thread
// may have lost its processor and the waiter must not keep it from running.
#include "model/image/Wavefront.h"

#include <thread>

namespace {

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

constexpr int kSpins = 200;

}  // namespace

WavefrontRows::WavefrontRows(int first, int end)
    : first_(first), end_(end), progress_(new Progress[end > first ? end - first : 1]) {}

void WavefrontRows::WaitFor(int y, int units) const {
  if (y < first_ || y >= end_) return;
  const std::atomic<int>& progress = progress_[y - first_].units;
  for (int spin = 0; progress.load(std::memory_order_acquire) < units; ++spin) {
    if (spin < kSpins)
      Pause();
    else
      std::this_thread::yield();
  }
}
