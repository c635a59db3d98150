// The three ways of choosing a tile's material, on tables of distances and
// enabled flags: the nearest-colour threshold and its candidates, the draw
// from the seeded generator, the fallbacks, the spread counter and the list
// order.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"
#include "tools/MaterialSelection.h"

namespace {

// Materials whose red mean is the wanted distance (weights 100, 0, 0 on a
// tile of red 0 make the distance the red mean).
struct Table {
  std::vector<double> red, zero;
  std::vector<int> enabled;
  Table(const std::vector<double>& distances, const std::vector<int>& on)
      : red(distances), zero(distances.size(), 0.0), enabled(on) {}
  mosaic::NearestInput Input(int n) const { return {red, zero, zero, enabled, 100, 0, 0, n}; }
};

std::vector<int> Ones(int n) { return std::vector<int>(static_cast<std::size_t>(n), 1); }

std::vector<double> Steps(int n, double first, double step) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(first + step * i);
  return values;
}

}  // namespace

TEST(MaterialSelection, NearestKeepsTheCandidatesBelowTheLoweredThreshold) {
  // Equal weights of 50: a tile of (100, 150, 200) and a material of (110,
  // 140, 200) are 0.01 x (50 x 10 + 50 x 10 + 0) = 10 apart.
  {
    const std::vector<double> r{110}, g{140}, b{200};
    const std::vector<int> on{1};
    std::vector<double> distance;
    std::vector<int> candidates;
    mosaic::PickNearest({r, g, b, on, 50, 50, 50, 20}, 100, 150, 200, distance, candidates);
    EXPECT_EQ(distance, std::vector<double>{10.0});
  }

  std::vector<int> tenOf25(25, 0);
  for (int i = 0; i < 25; i += 5) tenOf25[i] = tenOf25[i + 2] = 1;
  std::vector<int> tenOn;
  for (int i = 0; i < 25; ++i)
    if (tenOf25[i]) tenOn.push_back(i);
  const struct {
    const char* what;
    std::vector<double> distances;
    std::vector<int> enabled;
    int n;
    std::vector<int> candidates;
  } cases[] = {
      // One pass: 10 enabled below 255, N = 20; the threshold stays 255.
      {"10 of 25 enabled", Steps(25, 5, 9), tenOf25, 20, tenOn},
      // 30 below 255 with N = 20: the first pass's quotient (104.25) leaves
      // 15 below it, so the loop ends after two passes with the threshold at
      // 255, and the first 20 in list order stay.
      {"30 enabled", Steps(30, 10, 6.5), Ones(30), 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      // 10 .. 60 with N = 2: quotients 35, then (35 + 60) / 3 with 3 below
      // it twice: the threshold is 35.
      {"six with N = 2", {10, 20, 30, 40, 50, 60}, Ones(6), 2, {0, 1}},
      // A distance of 255 or more is never a candidate.
      {"at 255 and beyond", {255, 300, 40, 254.9}, Ones(4), 5, {2, 3}},
      // Disabled materials count as 255.
      {"disabled", {1, 2, 3}, {0, 1, 0}, 3, {1}},
      // N below 1 keeps one candidate.
      {"N = 0", {7, 3, 5}, Ones(3), 0, {0}},
  };
  for (const auto& c : cases) {
    const Table t(c.distances, c.enabled);
    std::vector<double> distance;
    std::vector<int> candidates;
    crt::srand(0);
    const int k = mosaic::PickNearest(t.Input(c.n), 0, 0, 0, distance, candidates);
    EXPECT_EQ(candidates, c.candidates) << c.what;
    // One draw: the candidate at m - 1 - rand() % m (rand() gives 38 first).
    const int m = static_cast<int>(c.candidates.size());
    EXPECT_EQ(k, c.candidates[m - 1 - 38 % m]) << c.what;
    EXPECT_EQ(crt::rand(), 7719) << c.what << ": exactly one number drawn";
  }
}

TEST(MaterialSelection, NearestFallsBackWithoutCandidates) {
  std::vector<double> distance;
  std::vector<int> candidates;
  // Every enabled material at 255 or more: the nearest enabled, no draw.
  const Table far({400, 300, 255, 300}, {1, 1, 0, 1});
  crt::srand(0);
  EXPECT_EQ(mosaic::PickNearest(far.Input(3), 0, 0, 0, distance, candidates), 1);
  EXPECT_TRUE(candidates.empty());
  EXPECT_EQ(crt::rand(), 38) << "nothing drawn";
  // No material enabled, or none at all.
  const Table off({1, 2}, {0, 0});
  EXPECT_EQ(mosaic::PickNearest(off.Input(3), 0, 0, 0, distance, candidates), -1);
  const Table none({}, {});
  EXPECT_EQ(mosaic::PickNearest(none.Input(3), 0, 0, 0, distance, candidates), -1);
}

TEST(MaterialSelection, SpreadAndListOrder) {
  // 4 of 6 enabled (1 and 3 off) over 8 tiles: counters 0 .. 7 give ranks
  // 0, 0, 1, 1, 2, 2, 3, 3.
  const std::vector<int> fourOfSix{1, 0, 1, 0, 1, 1};
  std::vector<int> spread;
  for (int n = 0; n < 8; ++n) spread.push_back(mosaic::PickSpread(fourOfSix, 4, 8, n));
  EXPECT_EQ(spread, (std::vector<int>{0, 0, 2, 2, 4, 4, 5, 5}));
  // A rank past the enabled entries but inside the list gives none; past
  // the list, the last entry, enabled or not.
  EXPECT_EQ(mosaic::PickSpread({1, 0, 0, 0, 0}, 3, 3, 1), -1);
  EXPECT_EQ(mosaic::PickSpread({1, 1, 0}, 2, 1, 2), 2);
  EXPECT_EQ(mosaic::PickSpread({1, 1}, 2, 0, 5), 0) << "no tiles: rank 0";

  // 0 and 2 enabled of four cycle 0, 2, 0, 2; a search from the disabled
  // last entry goes on at 0.
  const std::vector<int> alternate{1, 0, 1, 0};
  int next = 0;
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) order.push_back(mosaic::NextInListOrder(alternate, next));
  EXPECT_EQ(order, (std::vector<int>{0, 2, 0, 2, 0}));
  next = 3;
  EXPECT_EQ(mosaic::NextInListOrder(alternate, next), 0);
  EXPECT_EQ(next, 1);
  next = 1;
  EXPECT_EQ(mosaic::NextInListOrder({0, 0, 0}, next), -1);
  EXPECT_EQ(next, 1);
}
