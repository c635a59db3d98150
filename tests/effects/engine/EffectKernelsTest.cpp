/*
 * Checks the convolution kernels that kernels:: builds: their size, their divisor, that the
 * weights sum to the divisor, their symmetry and their exact non-zero cells. A kStored kernel is
 * the kScreen one with its rows flipped, since stored rows run upward on screen. One test feeds a
 * custom kernel to CQvImage::Convolve to tie that order to how the picture moves. Parameters
 * outside each builder's range give an Empty kernel.
 */
#include "effects/engine/EffectKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using kernels::Kernel;
using kernels::RowOrder;

// Turns a brace list into a vector<short> so it can be compared with a kernel's weights.
std::vector<short> Rows(std::initializer_list<short> w) { return w; }

// Cells (row, column) of the kernel that are not 0, row by row.
std::vector<std::pair<int, int>> Cells(const Kernel& k) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 0; r < k.size; ++r)
    for (int c = 0; c < k.size; ++c)
      if (k.At(r, c) != 0) cells.push_back({r, c});
  return cells;
}

// True only when mirroring top to bottom and mirroring left to right each leave every weight
// unchanged.
bool SymmetricBothWays(const Kernel& k) {
  for (int r = 0; r < k.size; ++r)
    for (int c = 0; c < k.size; ++c)
      if (k.At(r, c) != k.At(k.size - 1 - r, c) || k.At(r, c) != k.At(r, k.size - 1 - c)) return false;
  return true;
}

TEST(EffectKernels, PyramidSizesDivisorsAndRings) {
  // Level 1 is a 3 × 3 with centre 8; the row rule and symmetry make the other eight cells 7, so 8
  // + 8 × 7 = 64.
  const int divisors[] = {64, 156, 264, 376, 472};
  for (int level = 1; level <= 5; ++level) {
    const Kernel k = kernels::BlurPyramid(level);
    SCOPED_TRACE(level);
    EXPECT_EQ(k.size, 2 * level + 1);
    EXPECT_EQ(k.divisor, divisors[level - 1]);
    EXPECT_EQ(k.Sum(), k.divisor);
    EXPECT_EQ(k.At(level, level), 8);
    EXPECT_TRUE(SymmetricBothWays(k));
    // Along a row from the centre outwards: 8, 7, 6, ...
    for (int d = 0; d <= level; ++d) EXPECT_EQ(k.At(level, level + d), 8 - d);
  }
  // Row sums are 28, 33, 34, 33 and 28, which add up to the divisor 156.
  EXPECT_EQ(kernels::BlurPyramid(2).weights,
            Rows({5, 6, 6, 6, 5, 6, 7, 7, 7, 6, 6, 7, 8, 7, 6, 6, 7, 7, 7, 6, 5, 6, 6, 6, 5}));
  const Kernel largest = kernels::BlurPyramid(5);
  EXPECT_EQ(largest.At(0, 0), 1);
  EXPECT_EQ(largest.At(10, 10), 1);
  // Only levels 1 to 5 build a kernel.
  for (int level : {0, 6, -1}) EXPECT_TRUE(kernels::BlurPyramid(level).Empty());
}

// Because the sum must equal 6 - s, the eight outer weights together make -8. For example s 2
// gives a centre of 12 and 12 - 8 = 4.
TEST(EffectKernels, SharpenCentreAndDivisorAddUp) {
  for (int s = 1; s <= 5; ++s) {
    const Kernel k = kernels::Sharpen(s);
    SCOPED_TRACE(s);
    EXPECT_EQ(k.size, 3);
    EXPECT_EQ(k.At(1, 1), 14 - s);
    EXPECT_EQ(k.divisor, 6 - s);
    EXPECT_EQ(k.Sum(), k.divisor);
    EXPECT_EQ(k.At(0, 0), -1);
    EXPECT_EQ(k.At(2, 1), -1);
  }
  // At s 6 the divisor 6 - s would be 0.
  EXPECT_TRUE(kernels::Sharpen(6).Empty());
}

// The custom grid as the image's convolution sees it: one weight in the top
// centre cell copies the pixel five rows above on screen (stored row + 5).
TEST(EffectKernels, CustomGridTopCentreMovesThePictureDown) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 20);
  // The grid is 11 × 11 in row-major order, index = row × 11 + column.
  int cells[121] = {};
  cells[5] = 1;  // row 0, column 5
  const Kernel k = kernels::CustomGrid(cells, 1, RowOrder::kStored);
  // In stored order the top grid row becomes kernel row 10.
  EXPECT_EQ(Cells(k), (std::vector<std::pair<int, int>>{{10, 5}}));
  EXPECT_EQ(kernels::CustomGrid(cells, 1, RowOrder::kScreen).At(0, 5), 1);

  CQvImage img;
  enginetest::MakeImage(img, 17, 23, 5u);
  const enginetest::Layer base(img, img.basePixels);
  img.Convolve(k.Data(), k.size, k.divisor);
  // Away from the top band (where the mirror comes in) every pixel is the
  // one five stored rows up.
  for (int y = 0; y + 5 < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + c], base.at(x, y + 5, c)) << x << "," << y;
}

// 65536 + 7 keeps only its low 16 bits, 7; -255 fits as it is; the divisor 3200 is passed through
// unchanged.
TEST(EffectKernels, CustomGridCutsValuesToSixteenBitsAndKeepsTheWeight) {
  int cells[121] = {};
  cells[0] = 65536 + 7;
  cells[120] = -255;
  const Kernel k = kernels::CustomGrid(cells, 3200, RowOrder::kStored);
  EXPECT_EQ(k.divisor, 3200);
  EXPECT_EQ(k.At(10, 0), 7);     // top-left cell of the grid: the stored kernel's last row
  EXPECT_EQ(k.At(0, 10), -255);  // bottom-right cell: the stored kernel's first row
}

TEST(EffectKernels, FlowLines) {
  // Every direction from 1 to 9 lays 11 cells through the centre with weights 3 to 8 and back: 2 ×
  // (3 + 4 + 5 + 6 + 7) + 8 = 58.
  for (int d = 1; d <= 9; ++d) {
    const Kernel k = kernels::FlowLine(d, RowOrder::kStored);
    SCOPED_TRACE(d);
    EXPECT_EQ(k.size, 11);
    EXPECT_EQ(k.divisor, 58);
    EXPECT_EQ(k.Sum(), 58);
    EXPECT_EQ(Cells(k).size(), 11u);
    EXPECT_EQ(k.At(5, 5), 8);
    // Flipping the rows of the stored kernel must give exactly the screen kernel.
    EXPECT_EQ(kernels::FlipRows(k).weights, kernels::FlowLine(d, RowOrder::kScreen).weights);
  }
  // Directions 1 and 9 give the same cells: the row-5 line checked below.
  EXPECT_EQ(kernels::FlowLine(1, RowOrder::kStored).weights, kernels::FlowLine(9, RowOrder::kStored).weights);
  for (const auto& [r, c] : Cells(kernels::FlowLine(5, RowOrder::kStored))) EXPECT_EQ(c, 5);
  for (const auto& [r, c] : Cells(kernels::FlowLine(1, RowOrder::kStored))) EXPECT_EQ(r, 5);
  // The 25 degree line on screen, with its weights in the listed order.
  const std::vector<std::pair<int, int>> line25 = {{7, 0}, {7, 1}, {6, 2}, {6, 3}, {5, 4}, {5, 5},
                                                   {5, 6}, {4, 7}, {4, 8}, {3, 9}, {3, 10}};
  // Across the columns the row falls from 7 to 3, so the line rises to the right on screen. The
  // weights peak at 8 at the centre cell (5, 5).
  const Kernel screen25 = kernels::FlowLine(2, RowOrder::kScreen);
  const short weights[] = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
  for (size_t i = 0; i < line25.size(); ++i)
    EXPECT_EQ(screen25.At(line25[i].first, line25[i].second), weights[i]) << i;
  // 75 and 165 degrees on screen.
  EXPECT_EQ(kernels::FlowLine(4, RowOrder::kScreen).At(10, 3), 3);
  // The two ends of the direction-4 line, each with the end weight 3.
  EXPECT_EQ(kernels::FlowLine(4, RowOrder::kScreen).At(0, 7), 3);
  EXPECT_EQ(kernels::FlowLine(8, RowOrder::kScreen).At(7, 10), 3);
  EXPECT_EQ(kernels::FlowLine(8, RowOrder::kScreen).At(3, 0), 3);
  // Only directions 1 to 9 build a kernel.
  EXPECT_TRUE(kernels::FlowLine(0, RowOrder::kStored).Empty());
  EXPECT_TRUE(kernels::FlowLine(10, RowOrder::kStored).Empty());
}

TEST(EffectKernels, ShakeCellsAsTheCommandStoresThem) {
  using Cellv = std::vector<std::pair<int, int>>;
  // Rows are listed in stored order. Directions 0 to 3 use two cells (a row, a column and the two
  // diagonals), 4 uses the corners and 5 uses the edge midpoints.
  const Cellv stored[6] = {{{5, 0}, {5, 10}},
                           {{0, 5}, {10, 5}},
                           {{0, 0}, {10, 10}},
                           {{0, 10}, {10, 0}},
                           {{0, 0}, {0, 10}, {10, 0}, {10, 10}},
                           {{0, 5}, {5, 0}, {5, 10}, {10, 5}}};
  for (int d = 0; d < 6; ++d) {
    const Kernel k = kernels::Shake(d, RowOrder::kStored);
    SCOPED_TRACE(d);
    EXPECT_EQ(Cells(k), stored[d]);
    // The divisor equals the number of cells: 2 for the pairs, 4 for the sets of four.
    EXPECT_EQ(k.divisor, d < 4 ? 2 : 4);
    EXPECT_EQ(k.Sum(), k.divisor);
  }
  // 右斜め on screen rises to the right: its upper cell is on the right.
  EXPECT_EQ(kernels::Shake(2, RowOrder::kScreen).At(0, 10), 1);
  EXPECT_EQ(kernels::Shake(2, RowOrder::kScreen).At(0, 0), 0);
  EXPECT_TRUE(kernels::Shake(6, RowOrder::kStored).Empty());
}

TEST(EffectKernels, DiscOfFiftySevenCells) {
  // 0/1 weights, so the divisor 57 is the cell count, 3 + 5 + 7 + 9 × 3 + 7 + 5 + 3.
  const Kernel k = kernels::Disc9();
  EXPECT_EQ(k.size, 9);
  EXPECT_EQ(k.divisor, 57);
  EXPECT_EQ(k.Sum(), 57);
  const int perRow[9] = {3, 5, 7, 9, 9, 9, 7, 5, 3};
  for (int r = 0; r < 9; ++r) {
    int n = 0;
    for (int c = 0; c < 9; ++c) {
      EXPECT_TRUE(k.At(r, c) == 0 || k.At(r, c) == 1);
      n += k.At(r, c);
    }
    EXPECT_EQ(n, perRow[r]) << r;
  }
  EXPECT_TRUE(SymmetricBothWays(k));
}

TEST(EffectKernels, FocusKernelsAreSymmetricAndSumToTheirDivisors) {
  // Divisors and centre weights for levels 1 to 5; only those levels build a kernel.
  const int divisors[] = {116, 256, 473, 818, 1355};
  const short centres[] = {20, 40, 45, 50, 55};
  for (int level = 1; level <= 5; ++level) {
    const Kernel k = kernels::Focus(level);
    SCOPED_TRACE(level);
    EXPECT_EQ(k.size, 2 * level + 1);
    EXPECT_EQ(k.divisor, divisors[level - 1]);
    EXPECT_EQ(k.Sum(), k.divisor);
    EXPECT_EQ(k.At(level, level), centres[level - 1]);
    EXPECT_TRUE(SymmetricBothWays(k));
  }
  EXPECT_TRUE(kernels::Focus(0).Empty());
  EXPECT_TRUE(kernels::Focus(6).Empty());
}

}  // namespace
