// The per-channel maximum or minimum over one of the nine neighbourhood
// shapes (NoiseFilters.cpp), over any pixel view, so that the brightness
// maximum and minimum dialog previews its region with the engine's own
// computation. The view's row 0 is the lowest on screen (a preview passes
// its region seen bottom-up); a shape's row offsets count upwards on screen;
// neighbours outside the view are skipped. Source and target are different
// blocks. Framed, each output row runs inside a RowFrame. False, and nothing
// written, for a shape outside 0 .. 8.
#pragma once

#include "effects/engine/PixelView.h"

namespace engine {

bool ShapeExtremes(const PixelView& v, int radius, int shape, bool maximum, Rows rows);

}  // namespace engine
