/*
 * MulDiv in 64-bit arithmetic, so a * b cannot overflow.
 */
#include "platform/core/Types.h"

#include <cstdlib>

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const long long num = std::llabs(product);
  const long long den = std::llabs(static_cast<long long>(c));
  // Rounds the magnitude: MulDiv(7, 1, -2) gives (7 + 1) / 2 = 4, then -4.
  long long q = (num + den / 2) / den;
  if (q > 0x7FFFFFFFLL) return -1;
  return static_cast<int>(negative ? -q : q);
}
