// Rows of grey and two-tone pixels from the grey value
// Y = (blue x 0.11 + green x 0.59) + red x 0.3 in double precision.
// Exact integer shortcut: 100 x Y is S = 11 blue + 59 green + 30 red up to
// the rounding of the double sum (far below 0.01), so trunc(Y) is S / 100 and
// Y > t is S > 100 t, except where S is a multiple of 100 (Y sits on an
// integer and the rounding decides): those pixels are computed in double.
#pragma once

#include "platform/core/Types.h"

namespace engine {

// Writes the grey value (byte rule) into all three bytes of each of the width
// pixels; in and out may be the same row.
void GreyRowBlueFirst(const BYTE* in, BYTE* out, int width);

// Writes 255 into all three bytes where the grey value is above threshold,
// else 0; in and out may be the same row.
void TwoToneRowBlueFirst(const BYTE* in, BYTE* out, int width, int threshold);

}  // namespace engine
