// The 3 x 3 median of a row of channel bytes: each byte becomes the fifth
// smallest of the nine bytes of its channel around it (three pixels of the
// row below, of its own row and of the row above). One exchange network of
// minimums and maximums, run on 64, 16 or 1 bytes at a time as RowStep()
// (RowSteps.h) allows; the median does not depend on the width.
#pragma once

#include "platform/core/Types.h"

namespace engine {

// out[i] := median of below, mid and above at i - 3, i and i + 3, for
// i = first .. end - 1 (channel bytes; first >= 3).
void MedianOfNineRow(const BYTE* below, const BYTE* mid, const BYTE* above, BYTE* out, int first, int end);

}  // namespace engine
