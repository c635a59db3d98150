// The program's random generator: the classic run-time linear congruential
// one (state * 214013 + 2531011, result bits 16..30), one process-wide state.
// Effects seed it with 0 so every run is repeatable byte for byte; the C
// library's rand() is never used because its sequence differs by platform.
#pragma once

namespace crt {

void srand(unsigned int seed);
int rand();  // 0 .. 32767

constexpr int RAND_MAX_VALUE = 0x7FFF;

}  // namespace crt
