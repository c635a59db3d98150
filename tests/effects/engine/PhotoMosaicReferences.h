// Straightforward readings of the resamplings and the photo mosaic's colour
// operations, pixel by pixel, for comparison with the operations (and for
// the photo mosaic's end-to-end reference in tests/tools).
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/Types.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/ZeroLayer.h"

namespace enginetest {

// The bilinear resize: sx = w1 / (W - 1), each byte trunc of the four
// weighted neighbours summed in order.
inline Layer BilinearReference(const Layer& in, int w1, int h1) {
  Layer out = ZeroLayer(w1, h1);
  const double sx = static_cast<double>(w1) / (in.width - 1), sy = static_cast<double>(h1) / (in.height - 1);
  for (int y = 0; y < h1; ++y)
    for (int x = 0; x < w1; ++x) {
      const double X = x / sx, Y = y / sy;
      const int d = static_cast<int>(X), a = static_cast<int>(Y);
      const double fx = X - d, fy = Y - a;
      // The neighbour of weight 0 on a one-pixel source is not read.
      const int d1 = fx == 0 ? d : d + 1, a1 = fy == 0 ? a : a + 1;
      for (int k = 0; k < 3; ++k)
        out.at(x, y, k) = static_cast<BYTE>(static_cast<int>(
            (1 - fx) * (1 - fy) * in.at(d, a, k) + fx * (1 - fy) * in.at(d1, a, k) +
            (1 - fx) * fy * in.at(d, a1, k) + fx * fy * in.at(d1, a1, k)));
    }
  return out;
}

// The area shrink: box of trunc(1 / sx) x trunc(1 / sy) pixels (at least one,
// inside the source) from (trunc(x / sx), trunc(y / sy)), integer mean.
inline Layer AreaShrinkReference(const Layer& in, int w1, int h1) {
  Layer out = ZeroLayer(w1, h1);
  const double sx = static_cast<double>(w1) / (in.width - 1), sy = static_cast<double>(h1) / (in.height - 1);
  const int bw = std::max(1, static_cast<int>(1 / sx)), bh = std::max(1, static_cast<int>(1 / sy));
  for (int y = 0; y < h1; ++y)
    for (int x = 0; x < w1; ++x) {
      const int x0 = static_cast<int>(x / sx), y0 = static_cast<int>(y / sy);
      long long sum[3] = {0, 0, 0}, count = 0;
      for (int yy = y0; yy < std::min(y0 + bh, in.height); ++yy)
        for (int xx = x0; xx < std::min(x0 + bw, in.width); ++xx) {
          for (int k = 0; k < 3; ++k) sum[k] += in.at(xx, yy, k);
          ++count;
        }
      for (int k = 0; k < 3; ++k) out.at(x, y, k) = static_cast<BYTE>(sum[k] / count);
    }
  return out;
}

// The tint toward (red, green, blue): integer means rounded down, then each
// byte trunc(0.01 x (s (v + d) + (100 - s) v)) held to 0 .. 255.
inline Layer TintReference(const Layer& in, COLORREF target, int s) {
  Layer out = in;
  long long sum[3] = {0, 0, 0};
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += in.at(x, y, k);
  const long long n = static_cast<long long>(in.width) * in.height;
  const int goal[3] = {static_cast<int>((target >> 16) & 0xFF), static_cast<int>((target >> 8) & 0xFF),
                       static_cast<int>(target & 0xFF)};
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int k = 0; k < 3; ++k) {
        const int v = in.at(x, y, k), d = goal[k] - static_cast<int>(sum[k] / n);
        const int u = static_cast<int>(0.01 * (s * (v + d) + (100 - s) * v));
        out.at(x, y, k) = static_cast<BYTE>(u > 255 ? 255 : u < 0 ? 0 : u);
      }
  return out;
}

// The channel remap, in single precision with the double scale at the end;
// channel 1 is the third byte, 2 the second, 3 the first.
inline Layer ChannelLevelsReference(const Layer& in, float outLow, float outHigh, float inLow, float inHigh,
                                    int channel, int s) {
  if (inLow == inHigh) {
    if (inLow == 255.0f) inLow = inHigh - 1;
    else inHigh = inLow + 1;
  }
  Layer out = in;
  if (channel < 1 || channel > 3) return out;
  const int k = 3 - channel;
  const float slope = (outHigh - outLow) / (inHigh - inLow);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const int v = in.at(x, y, k);
      const double u = 0.01 * (s * (outLow + slope * (v - inLow)) + (100 - s) * v);
      out.at(x, y, k) = u > 255 ? 255 : u < 0 ? 0 : static_cast<BYTE>(static_cast<int>(u));
    }
  return out;
}

}  // namespace enginetest
