// Gaussian blur: a horizontal pass over every row, the result copied into
// basePixels, then a vertical pass over every column.
//
// Window half-width R = trunc(3 sigma); weight w(k) = exp(-k^2 / (2 sigma^2))
// in extended precision (long double). Each output is the sum of w(k) x value
// over the samples inside the picture, k ascending from the lowest offset
// inside, divided by the sum of those weights (same order), then 255 above
// 255, 0 below 0 and truncated in between. One row frame per row in the first
// pass and one per column in the second: height + width steps. After the call
// basePixels holds the horizontally blurred picture.
//
// The weights are evaluated once per call instead of once per sample: the
// same expression gives the same value, so the sums are unchanged. The
// samples of a row, or of a band of columns turned on its side, are widened
// to 16-bit integers first, which the extended-precision unit loads and
// multiplies directly; each pixel's three sums stay in registers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GaussianPass.h"

namespace {

using Extended = long double;

// Columns of the vertical pass turned and computed together; their row
// frames are taken before the band is written, so progress still moves once
// per column.
constexpr int kBand = 32;

struct GaussTables {
  int radius = 0;
  std::vector<Extended> weights;  // w(k) at [k + R]

  // Offsets beyond the longer side never reach a sample inside, so the radius
  // stops there. w(0) is 1 for every sigma; setting it directly keeps a zero
  // sigma (0 / 0 in the exponent) to the copy that its one-sample window means.
  GaussTables(double sigma, int longerSide) {
    const double r = 3 * sigma;
    radius = r > 0 ? static_cast<int>(std::min(r, static_cast<double>(longerSide))) : 0;
    const Extended s = sigma;
    weights.resize(2 * radius + 1);
    for (int k = -radius; k <= radius; ++k)
      weights[k + radius] = k == 0 ? Extended(1) : std::exp(-static_cast<Extended>(k) * k / (2 * (s * s)));
  }

  // Sum of w(k) for the k with 0 <= p + k < n, ascending.
  Extended WeightSum(int p, int n) const {
    Extended sum = 0;
    for (int k = std::max(-radius, -p); k <= std::min(radius, n - 1 - p); ++k) sum += weights[k + radius];
    return sum;
  }

  // Writes the three channels of sample p of a line of n samples (blue,
  // green, red, 16 bits each) to out.
  void Blur(const short* line, int p, int n, Extended weightSum, BYTE* out) const {
    const int kLo = std::max(-radius, -p), kHi = std::min(radius, n - 1 - p);
    const Extended* w = weights.data() + radius;
    const short* sample = line + (p + kLo) * 3LL;
    Extended b = 0, g = 0, r = 0;
    for (int k = kLo; k <= kHi; ++k, sample += 3) {
      const Extended wk = w[k];
      b += wk * sample[0];
      g += wk * sample[1];
      r += wk * sample[2];
    }
    out[0] = ToByte(b / weightSum);
    out[1] = ToByte(g / weightSum);
    out[2] = ToByte(r / weightSum);
  }

  static BYTE ToByte(Extended q) {
    if (q > 255) return 255;
    if (q < 0) return 0;
#if defined(__x86_64__) || defined(__i386__)
    // A plain conversion switches the unit to truncation and back for every
    // value; rounding to nearest in the default mode and stepping down when
    // that went up gives the same truncated value.
    long long n;
    __asm__("fistpll %0" : "=m"(n) : "t"(q) : "st");
    return static_cast<BYTE>(n - (n > q));
#else
    return static_cast<BYTE>(static_cast<int>(q));
#endif
  }
};

}  // namespace

namespace engine {

void GaussianPass(const BYTE* source, BYTE* target, int width, int height, long long stride,
                  double sigma, GaussianAxis axis, bool framed) {
  const int w = width, h = height;
  if (w <= 0 || h <= 0) return;
  const GaussTables t(sigma, std::max(w, h));
  if (axis == GaussianAxis::kRows) {
    std::vector<Extended> columnSums(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) columnSums[x] = t.WeightSum(x, w);
    std::vector<short> line(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
      std::optional<RowFrame> frame;
      if (framed) frame.emplace();
      const BYTE* in = source + y * stride;
      std::copy(in, in + w * 3LL, line.begin());
      BYTE* out = target + y * stride;
      for (int x = 0; x < w; ++x) t.Blur(line.data(), x, w, columnSums[x], out + x * 3LL);
    }
    return;
  }
  // Each band of columns is turned into lines of h samples.
  std::vector<Extended> rowSums(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rowSums[y] = t.WeightSum(y, h);
  std::vector<short> band(static_cast<std::size_t>(kBand) * h * 3);
  for (int bx = 0; bx < w; bx += kBand) {
    const int columns = std::min(w - bx, kBand);
    if (framed)
      for (int i = 0; i < columns; ++i) RowFrame frame;
    for (int y = 0; y < h; ++y) {
      const BYTE* in = source + y * stride + bx * 3LL;
      for (int i = 0; i < columns; ++i, in += 3) {
        short* to = band.data() + (static_cast<long long>(i) * h + y) * 3;
        to[0] = in[0], to[1] = in[1], to[2] = in[2];
      }
    }
    for (int y = 0; y < h; ++y) {
      BYTE* out = target + y * stride + bx * 3LL;
      for (int i = 0; i < columns; ++i) t.Blur(band.data() + static_cast<long long>(i) * h * 3, y, h, rowSums[y], out + i * 3LL);
    }
  }
}

}  // namespace engine

void CQvImage::GaussianBlur(double sigma) {
  if (!engine::BeginEffect(*this)) return;
  const long long stride = Stride();
  engine::GaussianPass(basePixels, pixels, width, height, stride, sigma, engine::GaussianAxis::kRows, true);
  std::memcpy(basePixels, pixels, static_cast<std::size_t>(LayerBytes()));
  engine::GaussianPass(basePixels, pixels, width, height, stride, sigma, engine::GaussianAxis::kColumns, true);
}
