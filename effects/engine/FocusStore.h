// The byte the focus correction stores for one channel (FocusCorrection.cpp),
// shared with the enhancement dialog's focus preview: with q the kernel's
// quotient (integer division) and v the own byte, (1 + amount) x v -
// amount x q in double precision, truncated and limited to 0..255. Double
// precision keeps a uniform image unchanged when the divisor is the kernel's
// sum: in single precision (1 + a) x v - a x v can fall just below v and
// truncate to v - 1.
#pragma once

#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

namespace engine {

struct FocusStore {
  explicit FocusStore(float amount) : a(amount), keep(1.0 + a) {}
  BYTE operator()(int quotient, BYTE own) const { return ByteRule(keep * own - a * quotient); }
  double a;
  double keep;
};

}  // namespace engine
