// The per-channel maximum or minimum over one of the nine neighbourhood
// shapes (NoiseFilters.cpp), over any block of rows, so that the brightness
// maximum and minimum dialog previews its region with the engine's own
// computation: rows y = 0 .. height - 1 start at source + y x stride and
// target + y x stride, row 0 being the lowest on screen (a negative stride
// walks a top-down block from its bottom row). A shape's row offsets count
// upwards on screen; neighbours outside the block are skipped. Source and
// target are different blocks. With framed, each output row runs inside a
// RowFrame. False, and nothing written, for a shape outside 0 .. 8.
#pragma once

#include "platform/core/Types.h"

namespace engine {

bool ShapeExtremes(const BYTE* source, BYTE* target, int width, int height, long long stride,
                   int radius, int shape, bool maximum, bool framed);

}  // namespace engine
