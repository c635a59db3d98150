#include "platform/core/Random.h"

namespace crt {
namespace {
std::uint32_t g_state = 1;
}

void srand(unsigned int seed) { g_state = seed; }

int rand() {
  g_state = g_state * kMultiplier + kIncrement;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

std::uint32_t State() { return g_state; }

void SetState(std::uint32_t state) { g_state = state; }

std::uint32_t Advance(std::uint32_t state, std::uint64_t steps) {
  // (a, c) is the map of 2^i steps, s -> s * a + c; composing it with itself
  // gives the map of 2^(i+1) steps, (a * a, c * a + c). The bits of `steps`
  // pick which of them to apply; maps of powers of one map commute.
  std::uint32_t a = kMultiplier, c = kIncrement;
  while (steps != 0) {
    if (steps & 1) state = state * a + c;
    c = c * a + c;
    a = a * a;
    steps >>= 1;
  }
  return state;
}

}  // namespace crt
