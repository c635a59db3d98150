// The convolution kernels of the blur, sharpen, custom, flow, shake, disc,
// focus, edge and mesh effects, built from their definitions so that the commands and the
// dialog previews weigh the same pixels with the same numbers.
//
// A kernel is a square of odd size n of signed 16-bit weights with an integer
// divisor, stored row after row. Each builder says what the kernel does to
// the picture on screen and lays its rows out in the order asked for:
//   RowOrder::kStored: row 0 is the lowest row of the window on screen, as
//     the image's convolution reads its bottom-up layers;
//   RowOrder::kScreen: row 0 is the top row, as the previews read their
//     top-down regions.
// Column 0 is the left column in both. A builder given a level or direction
// outside its table returns an empty kernel (size 0).
#pragma once

#include <cstddef>
#include <vector>

namespace kernels {

enum class RowOrder { kStored, kScreen };

struct Kernel {
  int size = 0;
  int divisor = 1;
  std::vector<short> weights;  // size x size, row 0 first

  bool Empty() const { return size == 0; }
  const short* Data() const { return weights.data(); }
  short At(int row, int column) const { return weights[static_cast<size_t>(row) * size + column]; }
  int Sum() const;
};

// The same kernel with its rows in the other order.
Kernel FlipRows(const Kernel& kernel);

// Level 1 .. 5: size 2 level + 1, weight 8 minus the distance from the centre
// rounded to the nearest integer, divisor the sum (64, 156, 264, 376, 472).
Kernel BlurPyramid(int level);

// Level 1 .. 5: 3 x 3, -1 around, 14 - level in the centre, divisor 6 - level.
Kernel Sharpen(int level);

// The 11 x 11 grid of the custom filter as the dialog shows it (cells[row x
// 11 + column], top row first), each value cut to 16 bits, so that its top
// row weighs the pixels above the centre; divisor weight.
Kernel CustomGrid(const int cells[121], int weight, RowOrder order);

// Direction 1 .. 9 (0, 25, 45, 75, 90, 115, 135, 165 and 180 degrees): eleven
// cells on a line through the centre weighing 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3;
// size 11, divisor 58. Directions 1 and 9 are the same horizontal line.
Kernel FlowLine(int direction, RowOrder order);

// Direction 0 .. 5 of the shake (水平, 垂直, 右斜め, 左斜め, 縦横四方, 斜め
// 四方): weight 1 on the two or four pixels five away, divisor 2 or 4; the
// centre does not count. 縦横四方 takes the four diagonal cells and 斜め四方
// the four straight ones.
Kernel Shake(int direction, RowOrder order);

// 9 x 9: 1 where dx^2 + dy^2 <= 17 (57 cells), divisor 57.
Kernel Disc9();

// Level 1 .. 5: the focus correction's smoothing kernels of sizes 3 to 11,
// divisors 116, 256, 473, 818, 1355; symmetric in both directions.
Kernel Focus(int level);

// The edge and mesh effects of composition mode. All four are symmetric top
// to bottom, so they read the same in either row order.
// 7 x 7: -1 on the 24 border cells, 24 at the centre, divisor 1 (flat areas
// black, edges bright).
Kernel EdgeRing7();
// 11 x 11: 1 on both diagonals (21 cells, the centre once), 0 elsewhere;
// divisor as given (21 for the mean of the cross).
Kernel MeshCross11(int divisor);
// 11 x 11: -1 in the whole left column, +1 in the whole right column,
// divisor 1 (brightens where the picture gets lighter to the right).
Kernel EdgeGradient11();
// 7 x 7: 1 at the four corners (+-3, +-3), -4 at the centre, divisor 1.
Kernel EdgeCorners7();

}  // namespace kernels
