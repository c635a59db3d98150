// The block scheduler of a wavefront round (Wavefront.h). A thread that
// finds no block to compute spins briefly, as the row it waits for is
// usually a block away, then yields its processor, so that on a busy machine
// it does not keep the thread computing that row from running.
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

WavefrontRows::WavefrontRows(int first, int end, int length, int block, int reach)
    : first_(first),
      end_(std::max(first, end)),
      length_(std::max(length, 0)),
      block_(std::max(block, 1)),
      reach_(std::max(reach, 0)),
      blocks_((length_ + block_ - 1) / block_),
      // A row trails the row before by at least one block, so no more rows
      // than blocks can be under way at once.
      window_(blocks_ + 1),
      rows_(new Row[static_cast<std::size_t>(std::max(end_ - first_, 1))]),
      low_(blocks_ > 0 ? first_ : end_) {}

void WavefrontRows::Idle(int rounds) {
  if (rounds < kSpins)
    Pause();
  else
    std::this_thread::yield();
}
