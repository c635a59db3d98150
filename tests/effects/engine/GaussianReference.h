// Straightforward Gaussian window for the blur tests: per output pixel and
// channel, S and N from 0, taps j = -E .. E in order, taps outside the line
// left out, S / N.
#pragma once

#include <cmath>
#include <vector>

#include "tests/effects/engine/EngineTestImage.h"

namespace enginetest {

struct PlainGaussian {
  int reach;
  std::vector<double> w;
  explicit PlainGaussian(double sigma) : reach(static_cast<int>(3 * sigma)) {
    for (int j = -reach; j <= reach; ++j) w.push_back(std::exp(-(double)(j * j) / (2 * (sigma * sigma))));
  }
  // The quotient at (x, y) along the rows (horizontal) or the columns.
  double At(const Layer& src, int x, int y, int c, bool horizontal) const {
    double s = 0, n = 0;
    for (int j = -reach; j <= reach; ++j) {
      const int sx = horizontal ? x + j : x, sy = horizontal ? y : y + j;
      if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;
      n += w[j + reach];
      s += w[j + reach] * src.at(sx, sy, c);
    }
    return s / n;
  }
};

inline BYTE StoreByte(double v) { return RefByteRule(v); }

}  // namespace enginetest
