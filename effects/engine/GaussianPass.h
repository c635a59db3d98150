// One direction of the whole-picture gaussian blur (GaussianBlur.cpp), over
// any pixel view, so that the blur dialog's previews run the same sums on
// their region; the source and the target are different blocks. A column
// pass adds its samples from the view's row 0 on. Framed, each row (or
// column) of the pass runs inside a RowFrame, as the engine operation's
// progress requires; previews run plain.
#pragma once

#include "effects/engine/PixelView.h"

namespace engine {

enum class GaussianAxis { kRows, kColumns };

void GaussianPass(const PixelView& v, double sigma, GaussianAxis axis, Rows rows);

// The widest vectors the passes' double sums use: 8, 4 or 2 doubles, never
// more than the processor has. Answers the previous limit; the bytes are the
// same at every width.
int LimitGaussianLanes(int lanes);

}  // namespace engine
