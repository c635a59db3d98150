// The byte rule of the pixel arithmetic: above 255 gives 255, below 0 gives 0,
// anything else is truncated toward zero. Comparisons use the value before
// truncation, so 255.5 is 255 and -0.5 is 0. A value that is not a number
// (0 / 0 of a degenerate parameter) gives 0, the byte the processor's
// truncation of it has always given, without converting it.
#pragma once

#include "platform/core/Types.h"

inline BYTE ByteRule(double v) {
  if (v > 255.0) return 255;
  if (!(v >= 0.0)) return 0;
  return static_cast<BYTE>(static_cast<int>(v));
}

inline BYTE ByteRule(int v) {
  if (v > 255) return 255;
  if (v < 0) return 0;
  return static_cast<BYTE>(v);
}

// Row stride of every layer, history file and packed bitmap:
// ((width * 24 + 31) / 8) rounded down to a multiple of 4.
inline long long RowStride(long long width) { return ((width * 24 + 31) / 8) & ~3LL; }
