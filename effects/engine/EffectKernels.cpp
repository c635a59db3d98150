// Kernel builders (EffectKernels.h). Kernels that are defined by offsets on
// screen (dx to the right, dy upwards) are placed through Place, which is the
// one spot where the row order is decided.
#include "effects/engine/EffectKernels.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace kernels {

namespace {

// Starts every builder: a size x size grid of zero weights with the given divisor, stored row by
// row.
Kernel Blank(int size, int divisor) {
  Kernel k;
  k.size = size;
  k.divisor = divisor;
  k.weights.assign(static_cast<size_t>(size) * size, 0);
  return k;
}

// Sets the weight of the cell dx to the right of and dy above the centre.
void Place(Kernel& k, int dx, int dy, short weight, RowOrder order) {
  // half is the centre index, so offsets must stay within -half .. half. With kStored, dy upwards
  // adds to the row index; otherwise it subtracts. For size 11 and dy = 2, that gives row 7 or row
  // 3.
  const int half = k.size / 2;
  const int row = order == RowOrder::kStored ? half + dy : half - dy;
  k.weights[static_cast<size_t>(row) * k.size + half + dx] = weight;
}

// The list replaces the blank weights in its own order without going through Place, so no row
// order is chosen here.
Kernel FromRows(int size, int divisor, std::initializer_list<short> rows) {
  Kernel k = Blank(size, divisor);
  k.weights.assign(rows);
  return k;
}

}  // namespace

int Kernel::Sum() const {
  int sum = 0;
  for (short w : weights) sum += w;
  return sum;
}

// Row r of the copy is row size - 1 - r of the input, turning one row order into the other; size
// and divisor are kept.
Kernel FlipRows(const Kernel& kernel) {
  Kernel k = kernel;
  for (int r = 0; r < kernel.size; ++r)
    for (int c = 0; c < kernel.size; ++c)
      k.weights[static_cast<size_t>(r) * k.size + c] = kernel.At(kernel.size - 1 - r, c);
  return k;
}

// Levels outside 1 .. 5 give an empty kernel. Weight is 8 minus the rounded distance from the
// centre, and the divisor is the total. Level 1: centre 8, the eight neighbours 7 (corner distance
// 1.41 rounds to 1), divisor 64. At level 5 the corner distance of 7.07 still leaves weight 1.
Kernel BlurPyramid(int level) {
  if (level < 1 || level > 5) return {};
  Kernel k = Blank(2 * level + 1, 0);
  for (int dy = -level; dy <= level; ++dy)
    for (int dx = -level; dx <= level; ++dx) {
      // No distance in these windows lies halfway between two integers.
      const long distance = std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      Place(k, dx, dy, static_cast<short>(8 - distance), RowOrder::kStored);
    }
  k.divisor = k.Sum();
  return k;
}

Kernel Sharpen(int level) {
  if (level < 1 || level > 5) return {};
  // The eight -1 cells and the centre 14 - level add up to 6 - level, the divisor, so a flat area
  // keeps its value. Level 1 gives centre 13 and divisor 5.
  Kernel k = Blank(3, 6 - level);
  for (short& w : k.weights) w = -1;
  Place(k, 0, 0, static_cast<short>(14 - level), RowOrder::kStored);
  return k;
}

// cells is read row-major with row 0 as the top row on screen (dy = 5 - row). For example,
// cells[0] lands at dx -5, dy 5, stored row 10 under kStored.
Kernel CustomGrid(const int cells[121], int weight, RowOrder order) {
  Kernel k = Blank(11, weight);
  for (int row = 0; row < 11; ++row)
    for (int column = 0; column < 11; ++column)
      Place(k, column - 5, 5 - row, static_cast<short>(cells[row * 11 + column]), order);
  return k;
}

// Eleven cells along a line through the centre, weighted 8 - |t| (3 .. 8). They total 8 + 2 x (7 +
// 6 + 5 + 4 + 3) = 58, the divisor. Direction 5 is vertical, 3 and 7 are the diagonals, and 2, 4,
// 6, 8 step by half; for t = -3, half is -1.
Kernel FlowLine(int direction, RowOrder order) {
  if (direction < 1 || direction > 9) return {};
  Kernel k = Blank(11, 58);
  for (int t = -5; t <= 5; ++t) {
    const int half = t / 2;  // truncated toward zero
    int dx = t, dy = 0;
    switch (direction) {
      case 2: dy = half; break;
      case 3: dy = t; break;
      case 4: dx = half, dy = t; break;
      case 5: dx = 0, dy = t; break;
      case 6: dx = -half, dy = t; break;
      case 7: dx = -t, dy = t; break;
      case 8: dy = -half; break;
      default: break;  // 1 and 9: horizontal
    }
    Place(k, dx, dy, static_cast<short>(8 - std::abs(t)), order);
  }
  return k;
}

Kernel Shake(int direction, RowOrder order) {
  struct Cell {
    int dx, dy;
  };
  static const std::vector<Cell> kCells[6] = {
      {{-5, 0}, {5, 0}},
      {{0, -5}, {0, 5}},
      {{-5, -5}, {5, 5}},
      {{5, -5}, {-5, 5}},
      {{-5, -5}, {5, -5}, {-5, 5}, {5, 5}},
      {{-5, 0}, {5, 0}, {0, -5}, {0, 5}},
  };
  // Directions outside 0 .. 5 give an empty kernel. Each listed cell, 5 pixels out, has weight 1
  // and the divisor is their count, so the result is their plain mean.
  if (direction < 0 || direction > 5) return {};
  const std::vector<Cell>& cells = kCells[direction];
  Kernel k = Blank(11, static_cast<int>(cells.size()));
  for (const Cell& c : cells) Place(k, c.dx, c.dy, 1, order);
  return k;
}

Kernel Disc9() {
  // The cells with dx² + dy² <= 17 number 9 + 2 x (9 + 7 + 5 + 3) = 57, the divisor.
  Kernel k = Blank(9, 57);
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx)
      if (dx * dx + dy * dy <= 17) Place(k, dx, dy, 1, RowOrder::kStored);
  return k;
}

Kernel Focus(int level) {
  switch (level) {
    case 1:
      // The level 1 weights total 4 x 10 + 4 x 14 + 20 = 116, its divisor.
      return FromRows(3, 116, {10, 14, 10, 14, 20, 14, 10, 14, 10});
    case 2:
      return FromRows(5, 256, {0, 5,  10, 5,  0,  5, 14, 20, 14, 5, 10, 20, 40,
                               20, 10, 5, 14, 20, 14, 5, 0,  5,  10, 5, 0});
    case 3:
      return FromRows(7, 473, {0,  2,  5,  7,  5,  2,  0,  2,  7,  10, 15, 10, 7,
                               2,  5,  10, 19, 25, 19, 10, 5,  7,  15, 25, 45, 25,
                               15, 7,  5,  10, 19, 25, 19, 10, 5,  2,  7,  10, 15,
                               10, 7,  2,  0,  2,  5,  7,  5,  2,  0});
    case 4:
      return FromRows(9, 818, {0,  1,  3,  5,  7,  5,  3,  1,  0,  1,  5,  7,  10, 12, 10, 7,  5,
                               1,  3,  7,  12, 15, 20, 15, 12, 7,  3,  5,  10, 15, 24, 30, 24, 15,
                               10, 5,  7,  12, 20, 30, 50, 30, 20, 12, 7,  5,  10, 15, 24, 30, 24,
                               15, 10, 5,  3,  7,  12, 15, 20, 15, 12, 7,  3,  1,  5,  7,  10, 12,
                               10, 7,  5,  1,  0,  1,  3,  5,  7,  5,  3,  1,  0});
    case 5:
      return FromRows(11, 1355,
                      {0,  1,  2,  4,  6,  7,  6,  4,  2,  1,  0,  1,  5,  6,  8,  10, 12, 10, 8,
                       6,  5,  1,  2,  6,  10, 12, 15, 17, 15, 12, 10, 6,  2,  4,  8,  12, 17, 20,
                       25, 20, 17, 12, 8,  4,  6,  10, 15, 20, 29, 35, 29, 20, 15, 10, 6,  7,  12,
                       17, 25, 35, 55, 35, 25, 17, 12, 7,  6,  10, 15, 20, 29, 35, 29, 20, 15, 10,
                       6,  4,  8,  12, 17, 20, 25, 20, 17, 12, 8,  4,  2,  6,  10, 12, 15, 17, 15,
                       12, 10, 6,  2,  1,  5,  6,  8,  10, 12, 10, 8,  6,  5,  1,  0,  1,  2,  4,
                       6,  7,  6,  4,  2,  1,  0});
    default:
      return {};
  }
}

Kernel EdgeRing7() {
  // The 24 border cells of -1 and the centre 24 total 0, so a flat area gives 0.
  Kernel k = Blank(7, 1);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (std::abs(dx) == 3 || std::abs(dy) == 3) Place(k, dx, dy, -1, RowOrder::kStored);
  Place(k, 0, 0, 24, RowOrder::kStored);
  return k;
}

Kernel MeshCross11(int divisor) {
  // Both diagonals meet at the centre, which is placed twice but keeps weight 1, leaving 21 cells.
  Kernel k = Blank(11, divisor);
  for (int t = -5; t <= 5; ++t) {
    Place(k, t, t, 1, RowOrder::kStored);
    Place(k, t, -t, 1, RowOrder::kStored);
  }
  return k;
}

Kernel EdgeGradient11() {
  // The right column minus the left column, 5 pixels out each way; the weights total 0.
  Kernel k = Blank(11, 1);
  for (int dy = -5; dy <= 5; ++dy) {
    Place(k, -5, dy, -1, RowOrder::kStored);
    Place(k, 5, dy, 1, RowOrder::kStored);
  }
  return k;
}

Kernel EdgeCorners7() {
  // Four corners at 3 pixels minus four times the centre; the weights total 0.
  Kernel k = Blank(7, 1);
  for (int dy : {-3, 3})
    for (int dx : {-3, 3}) Place(k, dx, dy, 1, RowOrder::kStored);
  Place(k, 0, 0, -4, RowOrder::kStored);
  return k;
}

}  // namespace kernels
