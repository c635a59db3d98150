// Gaussian window of the retouch and cut-region blurs (GaussianWindow.h).
// The tap accumulation runs eight or four positions per instruction where
// the processor has AVX-512 or AVX2; multiplication and addition stay separate (no fused
// multiply-add), so each position gets exactly the bytes of the plain loop.
#include "effects/engine/GaussianWindow.h"

#include <immintrin.h>

#include <cmath>

namespace engine {

namespace {

__attribute__((target("avx2"))) void AddScaledAvx2(double* acc, const double* src, double w,
                                                   std::size_t count) {
  const __m256d weight = _mm256_set1_pd(w);
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256d a = _mm256_add_pd(_mm256_loadu_pd(acc + i),
                                    _mm256_mul_pd(weight, _mm256_loadu_pd(src + i)));
    const __m256d b = _mm256_add_pd(_mm256_loadu_pd(acc + i + 4),
                                    _mm256_mul_pd(weight, _mm256_loadu_pd(src + i + 4)));
    _mm256_storeu_pd(acc + i, a);
    _mm256_storeu_pd(acc + i + 4, b);
  }
  for (; i < count; ++i) acc[i] = acc[i] + w * src[i];
}

__attribute__((target("avx512f"))) void AddScaledAvx512(double* acc, const double* src, double w,
                                                       std::size_t count) {
  const __m512d weight = _mm512_set1_pd(w);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512d a = _mm512_add_pd(_mm512_loadu_pd(acc + i),
                                    _mm512_mul_pd(weight, _mm512_loadu_pd(src + i)));
    const __m512d b = _mm512_add_pd(_mm512_loadu_pd(acc + i + 8),
                                    _mm512_mul_pd(weight, _mm512_loadu_pd(src + i + 8)));
    _mm512_storeu_pd(acc + i, a);
    _mm512_storeu_pd(acc + i + 8, b);
  }
  for (; i < count; ++i) acc[i] = acc[i] + w * src[i];
}

void AddScaledPlain(double* acc, const double* src, double w, std::size_t count) {
  std::size_t i = 0;
  const __m128d weight = _mm_set1_pd(w);
  for (; i + 2 <= count; i += 2)
    _mm_storeu_pd(acc + i, _mm_add_pd(_mm_loadu_pd(acc + i), _mm_mul_pd(weight, _mm_loadu_pd(src + i))));
  for (; i < count; ++i) acc[i] = acc[i] + w * src[i];
}

// 2: AVX-512, 1: AVX2, 0: the baseline's two lanes.
int VectorLevel() {
  static const int level = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return 2;
    return __builtin_cpu_supports("avx2") ? 1 : 0;
  }();
  return level;
}

}  // namespace

GaussianWindow::GaussianWindow(double sigma) {
  // A deviation that is not positive has no Gaussian: the window becomes the
  // pixel itself instead of weights of 0 / 0.
  if (!(sigma > 0)) sigma = 1e-9;
  reach_ = static_cast<int>(3 * sigma);
  weights_.resize(static_cast<std::size_t>(2 * reach_ + 1));
  for (int j = -reach_; j <= reach_; ++j)
    weights_[static_cast<std::size_t>(j + reach_)] = std::exp(-static_cast<double>(j * j) / (2 * sigma * sigma));
  full_ = 0;
  for (double w : weights_) full_ += w;
}

double GaussianWindow::WeightSum(int p, int n) const {
  double sum = 0;
  for (int j = std::max(-reach_, -p); j <= std::min(reach_, n - 1 - p); ++j) sum += Weight(j);
  return sum;
}

void GaussianWindow::AddScaled(double* acc, const double* src, double w, std::size_t count) {
  switch (VectorLevel()) {
    case 2: AddScaledAvx512(acc, src, w, count); break;
    case 1: AddScaledAvx2(acc, src, w, count); break;
    default: AddScaledPlain(acc, src, w, count);
  }
}

void GaussianWindow::ToDoubles(const BYTE* in, std::size_t count, double* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
}

void GaussianWindow::RowQuotients(const BYTE* row, int n, int first, int end, double* out) {
  if (first >= end) return;
  // The samples any position reads, as doubles.
  const int lo = std::max(0, first - reach_), hi = std::min(n, end + reach_);
  line_.resize(static_cast<std::size_t>(hi - lo) * 3);
  ToDoubles(row + lo * 3, line_.size(), line_.data());
  const std::size_t count = static_cast<std::size_t>(end - first) * 3;
  std::fill(out, out + count, 0.0);
  // Chunks of positions small enough that their sums stay in the first-level
  // cache while every tap is added.
  constexpr int kChunk = 256;
  for (int c0 = first; c0 < end; c0 += kChunk) {
    const int c1 = std::min(end, c0 + kChunk);
    for (int j = -reach_; j <= reach_; ++j) {
      // Positions whose tap j lies inside the row.
      const int x0 = std::max(c0, -j), x1 = std::min(c1, n - j);
      if (x0 >= x1) continue;
      AddScaled(out + (x0 - first) * 3, line_.data() + (x0 + j - lo) * 3, Weight(j),
                static_cast<std::size_t>(x1 - x0) * 3);
    }
  }
  for (int x = first; x < end; ++x) {
    const bool inside = x - reach_ >= 0 && x + reach_ <= n - 1;
    const double sum = inside ? full_ : WeightSum(x, n);
    double* q = out + (x - first) * 3;
    q[0] /= sum;
    q[1] /= sum;
    q[2] /= sum;
  }
}

}  // namespace engine
