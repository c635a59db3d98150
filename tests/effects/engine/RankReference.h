// Straightforward rank values for the window operations: the window gathered
// sample by sample in the documented order of candidates (clamped when none
// lies inside), each channel sorted whole.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/effects/engine/EngineTestImage.h"

namespace enginetest {

inline void ReferenceRanks(const Layer& base, int x, int y, int radius, int rank, BYTE out[3]) {
  const auto inside = [&](int cx, int cy) {
    return cx >= 0 && cx < base.width && cy >= 0 && cy < base.height;
  };
  std::vector<BYTE> samples[3];
  for (int dx = -radius; dx <= radius; ++dx)
    for (int dy = -radius; dy <= radius; ++dy) {
      int sx, sy;
      if (inside(x + dx, y + dy)) sx = x + dx, sy = y + dy;
      else if (inside(x - dx, y - dy)) sx = x - dx, sy = y - dy;
      else if (inside(x - dx, y + dy)) sx = x - dx, sy = y + dy;
      else if (inside(x + dx, y - dy)) sx = x + dx, sy = y - dy;
      else {
        sx = std::clamp(x + dx, 0, base.width - 1);
        sy = std::clamp(y + dy, 0, base.height - 1);
      }
      for (int c = 0; c < 3; ++c) samples[c].push_back(base.at(sx, sy, c));
    }
  for (int c = 0; c < 3; ++c) {
    std::sort(samples[c].begin(), samples[c].end());
    out[c] = samples[c][static_cast<std::size_t>(rank)];
  }
}

}  // namespace enginetest
