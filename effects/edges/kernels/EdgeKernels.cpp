#include "effects/edges/kernels/EdgeKernels.h"

namespace kernels {

namespace {

// The step from the centre toward each direction's side on screen (dx to
// the right, dy downwards).
struct ScreenStep {
  int dx;
  int dy;
};
constexpr ScreenStep kSteps[kEdgeDirections] = {
    {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1},
};

bool HasOutlineKernel(int direction, int level, int strength) {
  return direction >= 0 && direction < kEdgeDirections && direction != kCentre && level >= 1 && level <= 5 &&
         strength >= 1 && strength <= level;
}

}  // namespace

Kernel BuildOutlineKernel(int direction, int level, int strength, RowOrder order) {
  if (!HasOutlineKernel(direction, level, strength)) return {};
  const int n = 2 * level + 1;
  Kernel k;
  k.size = n;
  k.divisor = 1;
  k.weights.assign(static_cast<size_t>(n) * n, 0);
  // Grid rows run down the screen; the stored order lists them bottom-up.
  const auto set = [&](int screenRow, int column, short weight) {
    const int row = order == RowOrder::kScreen ? screenRow : n - 1 - screenRow;
    k.weights[static_cast<size_t>(row) * n + column] = weight;
  };
  const ScreenStep step = kSteps[direction];
  for (int d = level - strength + 1; d <= level; ++d) {
    set(level + d * step.dy, level + d * step.dx, 1);
    set(level - d * step.dy, level - d * step.dx, -1);
  }
  return k;
}

Kernel SmoothingKernel() { return BlurPyramid(5); }

Kernel PressureKernel(int pressure) { return Sharpen(pressure); }

}  // namespace kernels
