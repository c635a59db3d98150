// The widest step of the vector paths of the whole-row pixel routines (grey
// rows, reversed rows): 64 pixels (AVX-512 byte permutes), 16 (SSSE3), or 1
// for the plain loops, never more than the processor allows. The bytes are
// the same at every step; tests compare them.
#pragma once

namespace engine {

// Sets the limit; answers the previous one.
int LimitRowStep(int pixels);

// The step the routines may take now: 64, 16 or 1.
int RowStep();

}  // namespace engine
