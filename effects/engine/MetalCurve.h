// The metal tone curve and the illustration blend, shared by the metal,
// molten-metal and illustration operations and the metal and liquid
// dialogs' previews. For a byte v at distance A from the nearest of 36, 109,
// 182 and 255, the curve of depth d gives 255 - (A x d) / 10 (truncated;
// 3 .. 255 for depths 10 .. 70).
#pragma once

#include "effects/engine/EngineMath.h"

namespace engine {

ByteTable MetalToneTable(int depth);

// count bytes: (weight x tone[grey] + (255 - weight) x in) x 1/255 in
// double, by the byte rule. grey holds each pixel's grey value in all three
// of its bytes.
void IllustrationBytes(const BYTE* grey, const BYTE* in, BYTE* out, long long count, const ByteTable& tone,
                       int weight);

}  // namespace engine
