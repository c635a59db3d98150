// Fixtures shared by the benchmarks: the 6000 x 4000 frame and a concave
// 100-point outline around its centre (radius alternating), so the region,
// cut and drawing benchmarks measure the same polygon.
#pragma once

#include <cmath>
#include <vector>

#include "platform/core/Types.h"

namespace bench {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

inline std::vector<CPoint> Outline() {
  std::vector<CPoint> pts;
  for (int k = 0; k < 100; ++k) {
    const double a = k * 2.0 * 3.14159265358979 / 100.0;
    const double r = (k % 2 == 0) ? 1900.0 : 1300.0 + 300.0 * std::sin(3.0 * a);
    pts.emplace_back(kWidth / 2 + static_cast<int>(r * 1.4 * std::cos(a)),
                     kHeight / 2 + static_cast<int>(r * std::sin(a)));
  }
  return pts;
}

}  // namespace bench
