// The progress counters of a wavefront pass (Wavefront.h). A waiting row
// spins briefly, then sleeps until the row it waits for announces progress:
// that row is usually a block away, but on a busy machine its thread may
// have lost its processor, and the waiter must neither take processor time
// from it nor sleep past the moment it moves on.
#include "model/image/Wavefront.h"


namespace {

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

constexpr int kSpins = 300;

}  // namespace

WavefrontRows::WavefrontRows(int first, int end)
    : first_(first), end_(end), progress_(new Progress[end > first ? end - first : 1]) {}

void WavefrontRows::WaitFor(int y, int units) const {
  if (y < first_ || y >= end_) return;
  const Progress& p = progress_[y - first_];
  for (int spin = 0; spin < kSpins; ++spin) {
    if (p.units.load(std::memory_order_acquire) >= units) return;
    Pause();
  }
  // Asleep until the row has got far enough. The wish is stored before the
  // progress is read again and the row's thread stores its progress before
  // it reads the wish, both in one total order, so either this thread sees
  // the new progress or that thread sees the wish and wakes it.
  p.wanted.store(units, std::memory_order_seq_cst);
  for (int seen = p.units.load(std::memory_order_seq_cst); seen < units;
       seen = p.units.load(std::memory_order_seq_cst))
    p.units.wait(seen, std::memory_order_seq_cst);
  p.wanted.store(0, std::memory_order_relaxed);
}
