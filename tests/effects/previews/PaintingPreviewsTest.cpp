// The painting and Japanese-paper previews against their windows written
// out: mirrored cells, sorted per channel, the value at the rank.
#include "effects/previews/PaintingPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Random.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::RandomRegion;
using previewtest::Same;

namespace {

bool Inside(const Region& s, int x, int y) { return x >= 0 && x < s.width && y >= 0 && y < s.height; }

// Each channel's rank-th value of the window; a cell outside is replaced by
// its mirror through the pixel, then left to right, then top to bottom, and
// read at the nearest position inside when none of them lies inside.
Region RankReference(const Region& s, int r, int rank) {
  Region out(s.width, s.height);
  std::vector<BYTE> window[3];
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      for (auto& w : window) w.clear();
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int tries[4][2] = {{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}};
          int cx = std::clamp(x + dx, 0, s.width - 1), cy = std::clamp(y + dy, 0, s.height - 1);
          for (const auto& t : tries)
            if (Inside(s, t[0], t[1])) {
              cx = t[0], cy = t[1];
              break;
            }
          for (int c = 0; c < 3; ++c) window[c].push_back(s.At(cx, cy)[c]);
        }
      for (int c = 0; c < 3; ++c) {
        std::sort(window[c].begin(), window[c].end());
        out.At(x, y)[c] = window[c][rank];
      }
    }
  return out;
}

// The scatter: seed 0; per pixel dy then dx = rand() % a - a / 2; the first
// of (x + dx, y + dy), (x + dx, y - dy), (x - dx, y + dy), (x - dx, y - dy)
// inside, else the pixel itself.
Region ScatterReference(const Region& s, int a) {
  Region out = s;
  crt::srand(0);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const int dy = crt::rand() % a - a / 2;
      const int dx = crt::rand() % a - a / 2;
      const int tries[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
      for (const auto& t : tries)
        if (Inside(s, t[0], t[1])) {
          for (int c = 0; c < 3; ++c) out.At(x, y)[c] = s.At(t[0], t[1])[c];
          break;
        }
    }
  return out;
}

const previewtest::Size kSizes[] = {{1, 1}, {3, 1}, {1, 3}, {4, 9}, {16, 15}, {31, 22}};

}  // namespace

// Rank 0 is each channel's minimum, n - 1 its maximum, n / 2 the median;
// a rank beyond the window (a radius lowered from the keyboard) is held at
// its last value.
TEST(PaintingPreviews, PaintingTakesTheRankOfItsMirroredWindow) {
  for (const auto& size : kSizes)
    for (int r : {1, 3, 7}) {
      const int n = (2 * r + 1) * (2 * r + 1);
      const Region s = RandomRegion(size.width, size.height, 3u * size.width + r);
      for (int rank : {0, n / 2, n - 1})
        EXPECT_TRUE(Same(RankReference(s, r, rank), preview::Painting(s, r, rank)))
            << size.width << " x " << size.height << " r " << r << " rank " << rank;
      EXPECT_TRUE(Same(RankReference(s, r, n - 1), preview::Painting(s, r, n + 30)));
    }
}

TEST(PaintingPreviews, JapanesePaperScattersThenRanks) {
  for (const auto& size : kSizes)
    for (int a : {1, 2, 16, 40}) {
      const Region s = RandomRegion(size.width, size.height, 5u * size.height + a);
      const Region scattered = ScatterReference(s, a);
      EXPECT_TRUE(Same(RankReference(scattered, 3, 24), preview::JapanesePaper(s, 3, 24, a)))
          << size.width << " x " << size.height << " roughness " << a;
      EXPECT_TRUE(Same(RankReference(scattered, 2, 12), preview::JapanesePaper(s, 2, 12, a)));
      // Radius 1 with the rank of radius 3: the scattered region, unranked.
      EXPECT_TRUE(Same(scattered, preview::JapanesePaper(s, 1, 24, a)));
    }
  // Roughness 2 draws offsets -1 and 0 only: away from the edges each pixel
  // takes itself or its neighbour to the left, above or above-left.
  const Region s = RandomRegion(12, 12, 9);
  const Region out = preview::JapanesePaper(s, 0, 0, 2);
  for (int y = 1; y < 12; ++y)
    for (int x = 1; x < 12; ++x) {
      bool found = false;
      for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {-1, -1}})
        found = found || std::equal(out.At(x, y), out.At(x, y) + 3, s.At(x + dx, y + dy));
      EXPECT_TRUE(found) << x << ", " << y;
    }
}
