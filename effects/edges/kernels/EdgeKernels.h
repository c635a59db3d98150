// The kernels of the outline, ink and sketch effects (kernels::Kernel, row
// orders as in effects/engine/EffectKernels.h).
//
// The directional outline kernel weighs the pixels on a line through the
// centre: +1 on the cells toward the named side, -1 on the cells at the same
// distances toward the opposite side, divisor 1. Its width follows the level
// (2 level + 1) and the strength is how many cells at each end of the line
// take part, counted from the outer end. The outline effect convolves with
// it as it stands, the ink and sketch effects with 255 minus the sum.
#pragma once

#include "effects/engine/EffectKernels.h"

namespace kernels {

// The edge direction: the index of the checked button of the direction
// group, the hidden centre button counted.
enum EdgeDirection {
  kUpperLeft = 0,  // 左上
  kUp = 1,         // 上
  kUpperRight = 2, // 右上
  kLeft = 3,       // 左
  kCentre = 4,     // 中央: hidden, never chosen, no kernel
  kRight = 5,      // 右
  kLowerLeft = 6,  // 左下
  kDown = 7,       // 下
  kLowerRight = 8, // 右下
};
constexpr int kEdgeDirections = 9;

// Direction 0 .. 8 but 4, level 1 .. 5, strength 1 .. level: 120 kernels.
// Any other combination has none (an empty kernel). Built afresh on every
// call.
Kernel BuildOutlineKernel(int direction, int level, int strength, RowOrder order);

// The ink effects' smoothing: the 11 x 11 cone of 8 minus the rounded
// distance from the centre, over its sum 472 (the blur pyramid of level 5;
// symmetric, so either row order).
Kernel SmoothingKernel();

// The pencil strokes' pressure 1 .. 5: -1 around, 14 - pressure in the
// centre, divisor 6 - pressure (the sharpen kernel of that level).
Kernel PressureKernel(int pressure);

}  // namespace kernels
