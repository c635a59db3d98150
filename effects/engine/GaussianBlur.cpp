// Gaussian blur: a horizontal pass over every row, the result copied into
// basePixels, then a vertical pass over every column.
//
// Window half-width R = trunc(3 sigma); weight w(k) = exp(-k^2 / (2 sigma^2))
// in extended precision (long double). Each output is the sum of w(k) x value
// over the samples inside the picture, k ascending from zero, divided by the
// sum of those weights (same order), then 255 above 255, 0 below 0 and
// truncated in between. One row frame per row in the first pass and one per
// column in the second: height + width steps. After the call basePixels holds
// the horizontally blurred picture.
//
// The weights are evaluated once per call instead of once per sample: the
// same expression gives the same value, so the sums are unchanged. Products
// of a weight and a byte are looked up in a 256-entry table per offset, and
// each pass accumulates a whole row (or band of rows) for one offset at a
// time, which keeps every pixel's additions in ascending k.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/engine/EffectFrame.h"

namespace {

using Extended = long double;

// Columns of the vertical pass computed together; their row frames are taken
// before the band is written, so progress still moves once per column.
constexpr int kBand = 256;
// Up to this many offsets (4 MB of long doubles) the products are tabled.
constexpr std::size_t kMaxTabledOffsets = 1025;

struct GaussTables {
  int radius = 0;
  std::vector<Extended> weights;   // w(k) at [k + R]
  std::vector<Extended> products;  // w(k) x v at [(k + R) * 256 + v], for small radii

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
    if (weights.size() <= kMaxTabledOffsets) {
      products.resize(weights.size() * 256);
      for (std::size_t i = 0; i < weights.size(); ++i)
        for (int v = 0; v < 256; ++v) products[i * 256 + v] = weights[i] * v;
    }
  }

  // Sum of w(k) for the k with 0 <= p + k < n, ascending.
  Extended WeightSum(int p, int n) const {
    Extended sum = 0;
    for (int k = std::max(-radius, -p); k <= std::min(radius, n - 1 - p); ++k) sum += weights[k + radius];
    return sum;
  }

  // acc[i] += w(k) x src[i] for count bytes.
  void Accumulate(Extended* acc, const BYTE* src, long long count, int k) const {
    if (!products.empty()) {
      const Extended* product = products.data() + (k + radius) * 256;
      for (long long i = 0; i < count; ++i) acc[i] += product[src[i]];
    } else {
      const Extended w = weights[k + radius];
      for (long long i = 0; i < count; ++i) acc[i] += w * src[i];
    }
  }
};

inline BYTE ToByte(Extended q) {
  if (q > 255) return 255;
  if (q < 0) return 0;
  return static_cast<BYTE>(static_cast<int>(q));
}

}  // namespace

void CQvImage::GaussianBlur(double sigma) {
  if (!engine::BeginEffect(*this)) return;
  const GaussTables t(sigma, std::max(width, height));
  const int R = t.radius, w = width, h = height;
  const long long stride = Stride();

  // Horizontal pass: for offset k, pixels x with 0 <= x + k < w add the
  // product of the sample at x + k.
  std::vector<Extended> columnSums(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) columnSums[x] = t.WeightSum(x, w);
  std::vector<Extended> acc(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    RowFrame frame;
    const BYTE* in = basePixels + y * stride;
    std::fill(acc.begin(), acc.end(), Extended(0));
    for (int k = -R; k <= R; ++k) {
      const long long x0 = std::max(0, -k), x1 = std::min<long long>(w, static_cast<long long>(w) - k);
      if (x0 >= x1) continue;
      t.Accumulate(acc.data() + x0 * 3, in + (x0 + k) * 3, (x1 - x0) * 3, k);
    }
    BYTE* out = pixels + y * stride;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) out[x * 3 + c] = ToByte(acc[x * 3 + c] / columnSums[x]);
  }

  std::memcpy(basePixels, pixels, static_cast<std::size_t>(LayerBytes()));

  // Vertical pass over bands of columns: for each output row y and offset k,
  // the band's pixels add the products of row y + k.
  std::vector<Extended> rowSums(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rowSums[y] = t.WeightSum(y, h);
  std::vector<Extended> band(static_cast<std::size_t>(kBand) * 3);
  for (int bx = 0; bx < w; bx += kBand) {
    const int bandEnd = std::min(w, bx + kBand);
    for (int x = bx; x < bandEnd; ++x) RowFrame frame;
    const long long n = (bandEnd - bx) * 3LL;
    for (int y = 0; y < h; ++y) {
      std::fill(band.begin(), band.begin() + n, Extended(0));
      for (int k = std::max(-R, -y); k <= std::min(R, h - 1 - y); ++k) {
        t.Accumulate(band.data(), basePixels + (y + k) * stride + bx * 3LL, n, k);
      }
      BYTE* out = pixels + y * stride + bx * 3LL;
      for (long long i = 0; i < n; ++i) out[i] = ToByte(band[i] / rowSums[y]);
    }
  }
}
