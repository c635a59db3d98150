/*
 * Builds a 256-entry lookup per channel once, then rewrites the selected bytes of each pixel
 * through it, so no arithmetic runs per pixel. The plot helpers turn the three count arrays into a
 * single scale, and a count into the top row of its bar.
 */
#include "effects/previews/HistogramPreviews.h"

#include <algorithm>

namespace preview {

namespace {

// v limited to 0 .. 255 (a value that is not a number gives 0), truncated.
template <class Real>
BYTE LimitAndTruncate(Real v) {
  // Because the test is !(v > 0), both non-positive values and NaN return 0.
  if (!(v > 0)) return 0;
  if (v > 255) return 255;
  return static_cast<BYTE>(static_cast<int>(v));
}

// The map of one channel for every byte value.
struct ChannelMap {
  BYTE value[256];
  ChannelMap(int lo, int hi, bool toSingle) {
    if (lo == hi) {
      // With lo = hi = 100, values up to 100 map to 0 and 101 upward map to 255.
      for (int c = 0; c < 256; ++c) value[c] = c > lo ? 255 : 0;
      return;
    }
    // The quotient is formed once, before any multiply. With lo = 0 and hi = 255 it is 1, so c =
    // 128 maps to 128.
    const long double quotient = 255.0L / static_cast<long double>(hi - lo);
    for (int c = 0; c < 256; ++c) {
      const long double v = quotient * static_cast<long double>(c - lo);
      value[c] = toSingle ? LimitAndTruncate(static_cast<float>(v)) : LimitAndTruncate(v);
    }
  }
};

}  // namespace

Region StretchLevels(const Region& source, int lo, int hi, int channel) {
  // kChannelNone (-1), and any value past kChannelBlue, return the source unchanged.
  if (channel < kChannelRgb || channel > kChannelBlue) return source;
  Region out = source;
  // Byte offsets in a pixel: blue 0, green 1, red 2.
  const bool all = channel == kChannelRgb;
  const bool mapRed = all || channel == kChannelRed;
  const bool mapGreen = all || channel == kChannelGreen;
  const bool mapBlue = all || channel == kChannelBlue;
  // Single-precision rounding applies to red and green only when all channels are mapped; blue is
  // never rounded this way.
  const ChannelMap red(lo, hi, all), green(lo, hi, all), blue(lo, hi, false);
  BYTE* p = out.bgr.data();
  const size_t count = static_cast<size_t>(out.width) * out.height;
  for (size_t i = 0; i < count; ++i, p += 3) {
    if (mapBlue) p[0] = blue.value[p[0]];
    if (mapGreen) p[1] = green.value[p[1]];
    if (mapRed) p[2] = red.value[p[2]];
  }
  return out;
}

float HistogramTop(const int red[256], const int green[256], const int blue[256]) {
  long long top = 0;
  // Each sum is formed in long long, so three large counts cannot overflow int.
  for (int i = 1; i <= 254; ++i) top = std::max(top, static_cast<long long>(red[i]) + green[i] + blue[i]);
  return static_cast<float>(top);
}

int HistogramBarTop(long long n, float top, int plotHeight) {
  // A zero top would divide by zero below, so it yields a full-height bar instead.
  if (top == 0.0f) return 0;
  const float base = static_cast<float>(plotHeight - 2);
  // With plotHeight 102 the base is 100, and a count of a quarter of top gives 100 - 25 = 75.
  const float y = base - static_cast<float>(n) / top * base;
  return y < 0.0f ? 0 : static_cast<int>(y);
}

}  // namespace preview
