// One direction of the whole-picture gaussian blur (GaussianBlur.cpp), over
// any block of rows, so that the blur dialog's previews run the same sums on
// their region: rows y = 0 .. height - 1 start at source + y x stride and
// target + y x stride (a negative stride walks a top-down block from its
// bottom row, as the layers are stored). A column pass adds its samples from
// row 0 upward. With framed, each row (or column) of the pass runs inside a
// RowFrame, as the engine operation's progress requires; previews pass false.
#pragma once

#include "platform/core/Types.h"

namespace engine {

enum class GaussianAxis { kRows, kColumns };

void GaussianPass(const BYTE* source, BYTE* target, int width, int height, long long stride,
                  double sigma, GaussianAxis axis, bool framed);

// The widest vectors the passes' double sums use: 8, 4 or 2 doubles, never
// more than the processor has. Answers the previous limit; the bytes are the
// same at every width.
int LimitGaussianLanes(int lanes);

}  // namespace engine
