// The arithmetic of the random-shape commands. The fineness slider runs from
// a 25th to a half of the image's shorter side; the engine gets the fineness
// as its cell columns and fineness x height / width as its rows, so the cells
// are roughly square, and the progress range is rows x columns + height.
// A fineness of 0 (a shorter side under 25 pixels) or a row count of 0 (a
// small fineness on a very wide image) would divide the image's size by 0:
// both counts are raised to 1, the rows following the raised columns, and
// the range follows the counts the engine gets.
#pragma once

#include <algorithm>

namespace effects {

struct FinenessBounds {
  int min;
  int max;
};

inline FinenessBounds RandomShapeFinenessBounds(int width, int height) {
  const int shorter = std::min(width, height);
  return {shorter / 25, shorter / 2};
}

struct RandomShapeGrid {
  int columns;
  int rows;
  int ProgressRange(int height) const { return rows * columns + height; }
};

inline RandomShapeGrid RandomShapeCells(int fineness, int width, int height) {
  const int columns = std::max(fineness, 1);
  const int rows = width > 0 ? static_cast<int>(static_cast<long long>(columns) * height / width) : 0;
  return {columns, std::max(rows, 1)};
}

}  // namespace effects
