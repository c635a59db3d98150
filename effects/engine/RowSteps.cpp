/*
 * Picks the whole-row routines' step from a process-wide limit, which starts at 64 and is swapped
 * by LimitRowStep, and the processor's widest step, which is detected once.
 */
#include "effects/engine/RowSteps.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<int>& Limit() {
  static std::atomic<int> limit{64};
  return limit;
}

int ProcessorStep() {
#if defined(__x86_64__) || defined(__i386__)
  // Runs once, on the first call; AVX-512 counts only when all four feature sets are present.
  static const int step = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi"))
      return 64;
    return __builtin_cpu_supports("ssse3") ? 16 : 1;
  }();
  return step;
#else
  return 1;
#endif
}

}  // namespace

int LimitRowStep(int pixels) { return Limit().exchange(pixels); }

int RowStep() {
  const int limit = Limit().load(std::memory_order_relaxed);
  const int processor = ProcessorStep();
  // A limit below the processor's step snaps down to a supported step: limit 32 on a 64-step
  // processor gives 16, and limit 8 gives 1.
  return limit < processor ? (limit >= 16 ? 16 : 1) : processor;
}

}  // namespace engine
