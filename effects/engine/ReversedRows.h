// A row of pixels copied in reverse order: the flips and the half turn. A
// plain loop, a 4-pixel SSSE3 shuffle and a 16-pixel AVX-512 byte permute,
// chosen by RowStep() (RowSteps.h); every byte is a copy.
#pragma once

#include "platform/core/Types.h"

namespace engine {

// out pixel i := in pixel width - 1 - i; in and out do not overlap.
void CopyReversedRow(const BYTE* in, BYTE* out, int width);

}  // namespace engine
