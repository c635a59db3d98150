// The program's random generator: the classic run-time linear congruential
// one (state * 214013 + 2531011, result bits 16..30), one process-wide state.
// Effects seed it with 0 so every run is repeatable byte for byte; the C
// library's rand() is never used because its sequence differs by platform.
//
// Passes that run on every core draw the same sequence without sharing the
// process-wide state: k steps of a linear congruence are again one affine map
// of the state, found in O(log k) (Advance), so a row, band or cell whose
// number of draws is known starts a Generator of its own at its exact state,
// and the pass leaves the process-wide state where the serial pass would
// (SetState).
#pragma once

#include <cstdint>

namespace crt {

void srand(unsigned int seed);
int rand();  // 0 .. 32767

constexpr int RAND_MAX_VALUE = 0x7FFF;

constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;

// The process-wide state: what the next rand() steps from.
std::uint32_t State();
void SetState(std::uint32_t state);

// The state `steps` draws after `state` (arithmetic modulo 2^32).
std::uint32_t Advance(std::uint32_t state, std::uint64_t steps);

// The same generator with a state of its own, for the items of a parallel
// pass: Generator(s) draws what rand() draws from state s.
class Generator {
 public:
  explicit Generator(std::uint32_t state) : state_(state) {}
  int operator()() {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_;
};

}  // namespace crt
