// The outline kernels against their worked examples and the properties every
// one of the 120 must have, and the smoothing and pressure kernels against
// their tables.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "effects/edges/kernels/EdgeKernels.h"

using kernels::BuildOutlineKernel;
using kernels::Kernel;
using kernels::RowOrder;

namespace {

// The cells row by row, rows separated by " / ".
std::string Rows(const Kernel& k) {
  // For example, upper left at level 1 and strength 1 in screen order reads "1 0 0 / 0 0 0 / 0 0
  // -1".
  std::string s;
  for (int r = 0; r < k.size; ++r) {
    if (r) s += " / ";
    for (int c = 0; c < k.size; ++c) {
      if (c) s += ' ';
      s += std::to_string(k.At(r, c));
    }
  }
  return s;
}

// An n x n grid of zeros with the given cells set ({row, column, weight}).
std::string Grid(int n, std::vector<std::array<int, 3>> cells) {
  // A Kernel is built only so that the expected string is formatted exactly as Rows formats the
  // real one. Cells are stored row-major at r * n + c.
  Kernel k;
  k.size = n;
  k.weights.assign(static_cast<size_t>(n) * n, 0);
  for (const auto& [r, c, w] : cells) k.weights[static_cast<size_t>(r) * n + c] = static_cast<short>(w);
  return Rows(k);
}

}  // namespace

// Each direction appears in both row orders. Stored order is the screen grid turned upside down,
// so the single-row right kernels read the same either way.
TEST(EdgeKernelsTest, WorkedExamplesInBothRowOrders) {
  struct Case {
    const char* name;
    int direction, level, strength;
    RowOrder order;
    std::string expected;
  };
  const Case cases[] = {
      {"左上 1/1 screen", kernels::kUpperLeft, 1, 1, RowOrder::kScreen, "1 0 0 / 0 0 0 / 0 0 -1"},
      {"左上 1/1 stored", kernels::kUpperLeft, 1, 1, RowOrder::kStored, "0 0 -1 / 0 0 0 / 1 0 0"},
      {"上 2/2 screen", kernels::kUp, 2, 2, RowOrder::kScreen, Grid(5, {{0, 2, 1}, {1, 2, 1}, {3, 2, -1}, {4, 2, -1}})},
      {"上 2/2 stored", kernels::kUp, 2, 2, RowOrder::kStored, Grid(5, {{0, 2, -1}, {1, 2, -1}, {3, 2, 1}, {4, 2, 1}})},
      {"右 3/2 screen", kernels::kRight, 3, 2, RowOrder::kScreen,
       Grid(7, {{3, 0, -1}, {3, 1, -1}, {3, 5, 1}, {3, 6, 1}})},
      {"右 3/2 stored", kernels::kRight, 3, 2, RowOrder::kStored,
       Grid(7, {{3, 0, -1}, {3, 1, -1}, {3, 5, 1}, {3, 6, 1}})},
      {"右下 3/3 screen", kernels::kLowerRight, 3, 3, RowOrder::kScreen,
       Grid(7, {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {4, 4, 1}, {5, 5, 1}, {6, 6, 1}})},
      {"右上 5/1 screen", kernels::kUpperRight, 5, 1, RowOrder::kScreen, Grid(11, {{0, 10, 1}, {10, 0, -1}})},
      // The ink effects' examples, stored order.
      {"上 3/2 stored", kernels::kUp, 3, 2, RowOrder::kStored, Grid(7, {{0, 3, -1}, {1, 3, -1}, {5, 3, 1}, {6, 3, 1}})},
      {"右 2/2 stored", kernels::kRight, 2, 2, RowOrder::kStored, Grid(5, {{2, 0, -1}, {2, 1, -1}, {2, 3, 1}, {2, 4, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Kernel k = BuildOutlineKernel(c.direction, c.level, c.strength, c.order);
    // The grid is level cells on each side of the centre: level 3 gives 7x7. The outline kernels
    // never divide.
    EXPECT_EQ(k.size, 2 * c.level + 1);
    EXPECT_EQ(k.divisor, 1);
    EXPECT_EQ(Rows(k), c.expected);
  }
}

// Every valid key: S cells of +1 and S of -1 and nothing else, the stored
// order the screen order upside down (the same for left and right), the
// opposite direction its negative; 120 keys in all.
TEST(EdgeKernelsTest, EveryKernelHasItsRunsAndTheOppositeDirectionCancelsIt) {
  // Only the non-centre directions count. Levels 1 to 5 with strengths 1 to level make 15 pairs
  // each, so 120 valid keys means eight such directions.
  int valid = 0;
  for (int direction = 0; direction < kernels::kEdgeDirections; ++direction)
    for (int level = 1; level <= 5; ++level)
      for (int strength = 1; strength <= level; ++strength) {
        SCOPED_TRACE(std::to_string(direction) + " " + std::to_string(level) + " " + std::to_string(strength));
        const Kernel screen = BuildOutlineKernel(direction, level, strength, RowOrder::kScreen);
        const Kernel stored = BuildOutlineKernel(direction, level, strength, RowOrder::kStored);
        // The centre direction gives an empty kernel in both orders.
        if (direction == kernels::kCentre) {
          EXPECT_TRUE(screen.Empty());
          EXPECT_TRUE(stored.Empty());
          continue;
        }
        ++valid;
        ASSERT_EQ(screen.size, 2 * level + 1);
        int plus = 0, minus = 0;
        for (short w : screen.weights) {
          plus += w == 1;
          minus += w == -1;
          EXPECT_TRUE(w == 0 || w == 1 || w == -1);
        }
        EXPECT_EQ(plus, strength);
        EXPECT_EQ(minus, strength);
        EXPECT_EQ(screen.At(level, level), 0);
        // Stored order is the screen grid with its rows flipped, for every key.
        EXPECT_EQ(stored.weights, kernels::FlipRows(screen).weights);
        if (direction == kernels::kLeft || direction == kernels::kRight) {
          EXPECT_EQ(stored.weights, screen.weights);
        } else {
          EXPECT_NE(stored.weights, screen.weights);
        }
        // The opposite direction is 8 minus the direction, and its stored kernel must cancel this
        // one cell by cell.
        const Kernel opposite = BuildOutlineKernel(8 - direction, level, strength, RowOrder::kStored);
        for (size_t i = 0; i < stored.weights.size(); ++i) EXPECT_EQ(stored.weights[i] + opposite.weights[i], 0);
        // Strength 1 sets only the two ends of the line; the full strength
        // every cell of it but the centre.
        const int n = 2 * level + 1;
        // With one +1 and one -1, both nonzero cells must lie on the grid's border.
        if (strength == 1) {
          int corners = 0;
          for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
              if (screen.At(r, c) != 0) corners += (r == 0 || r == n - 1 || c == 0 || c == n - 1);
          EXPECT_EQ(corners, 2);
        }
      }
  EXPECT_EQ(valid, 120);
}

TEST(EdgeKernelsTest, CombinationsOutsideTheTableHaveNoKernel) {
  struct Key {
    int direction, level, strength;
  };
  // The rejected keys are the centre, a strength above the level, a level of 0 or 6, a direction
  // of -1 or 9, and a strength of 0.
  for (const Key& k : std::vector<Key>{{4, 3, 2}, {0, 1, 2}, {5, 3, 4}, {0, 0, 0}, {0, 6, 1}, {-1, 3, 2}, {9, 3, 2},
                                       {1, 3, 0}, {2, 5, 6}})
    for (RowOrder order : {RowOrder::kScreen, RowOrder::kStored})
      EXPECT_TRUE(BuildOutlineKernel(k.direction, k.level, k.strength, order).Empty())
          << k.direction << " " << k.level << " " << k.strength;
}

TEST(EdgeKernelsTest, SmoothingConeAndPressureKernels) {
  const int cone[11][11] = {
      {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1}, {2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2}, {2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2},
      {3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3}, {3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3}, {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3},
      {3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3}, {3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3}, {2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2},
      {2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2}, {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1},
  };
  const Kernel smooth = kernels::SmoothingKernel();
  ASSERT_EQ(smooth.size, 11);
  EXPECT_EQ(smooth.divisor, 472);
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) EXPECT_EQ(smooth.At(r, c), cone[r][c]) << r << " " << c;

  // Pressure p has centre 14 - p and divisor 6 - p. Because the sum must equal the divisor, the
  // other eight cells total -8; for example p = 2 gives centre 12 and divisor 4.
  const int centres[5] = {13, 12, 11, 10, 9};
  for (int p = 1; p <= 5; ++p) {
    const Kernel k = kernels::PressureKernel(p);
    ASSERT_EQ(k.size, 3);
    EXPECT_EQ(k.divisor, 6 - p);
    EXPECT_EQ(k.Sum(), k.divisor);
    EXPECT_EQ(k.At(1, 1), centres[p - 1]);
  }
  // Pressures outside 1 .. 5 give an empty kernel.
  EXPECT_TRUE(kernels::PressureKernel(0).Empty());
  EXPECT_TRUE(kernels::PressureKernel(6).Empty());
}
