// The per-pixel rules of the retouch median filters (RetouchMedian.cpp),
// shared with the enhancement dialog's previews of skin, illustration and
// noise removal.
//   pull: with m the window's median, o the own byte and d = |o - m|, the
//     byte (1 - d / M) x m + d x o / M in double precision, byte rule; it
//     depends only on (m, o), so it is built once as a 256 x 256 table
//     indexed m x 256 + o. The dialog's preview writes the same pull as
//     m + d x (o - m) / M, which rounds differently for some (m, o, M), so
//     the form is an argument.
//   outlier: the three medians replace the pixel when any channel differs
//     from its median by more than the threshold.
#pragma once

#include <cstdlib>
#include <vector>

#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

namespace engine {

enum class MedianPull {
  Weighted,  // (1 - d / M) x m + d x o / M: the retouch operation
  Offset,    // m + d x (o - m) / M: the enhancement dialog's preview
};

inline std::vector<BYTE> MedianPullTable(double strength, MedianPull form = MedianPull::Weighted) {
  std::vector<BYTE> rule(256 * 256);
  for (int m = 0; m < 256; ++m)
    for (int o = 0; o < 256; ++o) {
      const int d = std::abs(o - m);
      const double v = form == MedianPull::Weighted ? (1 - d / strength) * m + d * o / strength
                                                    : m + d * (o - m) / strength;
      rule[m * 256 + o] = ByteRule(v);
    }
  return rule;
}

// own and medians are one pixel's blue, green, red.
inline bool IsNoiseOutlier(const BYTE* own, const BYTE* medians, double threshold) {
  return std::abs(own[0] - medians[0]) > threshold || std::abs(own[1] - medians[1]) > threshold ||
         std::abs(own[2] - medians[2]) > threshold;
}

}  // namespace engine
