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
// same expression gives the same value, so the sums are unchanged.
//
// The sums run in double precision, many positions per instruction, and
// reach the documented bytes through an error bound. Every term is positive:
// a weight (the extended weight rounded to double) times a whole sample. So
// the double sum of N terms, in any order, lies within (N + 1) x 2^-53 of the
// exact sum of the extended weights times the samples, relatively; the
// documented extended sum lies within N x 2^-64 of it, and the weight sums and
// quotients add one rounding each. The double quotient q is therefore within
// (N + 5) x 2^-53 x q of the documented quotient; with twice that as the
// tolerance, when q - tolerance and q + tolerance truncate to the same whole
// number, that number is the documented truncation. Only the positions whose
// interval holds a whole number (a mean landing on it, as in flat areas) are
// computed again in extended precision in the documented order; a full
// window of equal samples takes its byte from a table made that way.
//
// Rows (first pass) and bands of columns (second pass) read only the source
// and write only their own bytes, so they run on every core; the row frames
// stay on the calling thread (ParallelRows.h).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GaussianPass.h"

namespace {

using Extended = long double;

// Columns of the vertical pass computed together: one item of the parallel
// pass, whose row frames (one per column) are taken before it is computed.
constexpr int kBand = 32;
constexpr int kBandValues = kBand * 3;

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

  int LowestOffset(int p) const { return std::max(-radius, -p); }
  int HighestOffset(int p, int n) const { return std::min(radius, n - 1 - p); }

  // Sum of w(k) for the k with 0 <= p + k < n, ascending.
  Extended WeightSum(int p, int n) const {
    Extended sum = 0;
    for (int k = LowestOffset(p); k <= HighestOffset(p, n); ++k) sum += weights[k + radius];
    return sum;
  }

  // One channel of position p of a line of n samples, the documented way:
  // w(k) x sample(k) added from the lowest offset inside upward, divided by
  // the weight sum, stored by the byte rule.
  template <class Sample>
  BYTE Documented(int p, int n, Extended weightSum, Sample&& sample) const {
    Extended sum = 0;
    for (int k = LowestOffset(p); k <= HighestOffset(p, n); ++k)
      sum += weights[k + radius] * static_cast<Extended>(sample(k));
    return ToByte(sum / weightSum);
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

// ---- the double sums ---------------------------------------------------------

template <int L>
struct Lanes {
  typedef double Doubles __attribute__((vector_size(8 * L)));
  typedef std::int32_t Ints __attribute__((vector_size(4 * L)));
  typedef BYTE Bytes __attribute__((vector_size(L)));
};

// Positions computed per block: four vectors, so four sums are under way at
// once whatever the latency of an addition.
template <int L>
constexpr int kBlock = 4 * L;

template <int L>
[[gnu::always_inline]] inline void Load(typename Lanes<L>::Doubles& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

// Truncates one vector of sums over their divisors: writes the bytes (the
// lower candidate where the interval is split) and sets split, per lane, to
// 0 or (where the interval holds a whole number) 1.
template <int L>
[[gnu::always_inline]] inline void Truncate(const typename Lanes<L>::Doubles& sum,
                                            const typename Lanes<L>::Doubles& divisor,
                                            double tolerance, BYTE* out, typename Lanes<L>::Ints& split) {
  using Ints = typename Lanes<L>::Ints;
  const typename Lanes<L>::Doubles q = sum / divisor;
  const typename Lanes<L>::Doubles margin = q * tolerance;
  const Ints low = __builtin_convertvector(q - margin, Ints);
  const Ints high = __builtin_convertvector(q + margin, Ints);
  const Ints top = Ints{} + 255;
  const Ints bytes = low < top ? low : top;
  const typename Lanes<L>::Bytes packed = __builtin_convertvector(bytes, typename Lanes<L>::Bytes);
  std::memcpy(out, &packed, L);
  split = high - low;
}

// A bit per lane of the four vectors whose split is not 0.
template <int L>
[[gnu::always_inline]] inline std::uint32_t SplitLanes(const typename Lanes<L>::Ints (&split)[4]) {
  const typename Lanes<L>::Ints any = split[0] | split[1] | split[2] | split[3];
  std::uint64_t words[L / 2];
  std::memcpy(words, &any, sizeof words);
  std::uint64_t all = 0;
  for (int i = 0; i < L / 2; ++i) all |= words[i];
  if (all == 0) return 0;
  std::uint32_t flags = 0;
  for (int v = 0; v < 4; ++v)
    for (int i = 0; i < L; ++i) flags |= static_cast<std::uint32_t>(split[v][i] != 0) << (v * L + i);
  return flags;
}

// For each block of kBlock<L> positions starting at offset o = 0, kBlock,
// .. < count: sum over the taps j of weights[j] x taps[j][o + i], divided by
// divisors[o + i] (or by divisor when divisors is null); writes the bytes to
// out[o + i] and the lanes to check again to flags[o / kBlock].
template <int L>
[[gnu::always_inline]] inline void SumBlocks(const double* const* taps, int tapCount,
                                             const double* weights, int count,
                                             const double* divisors, double divisor,
                                             double tolerance, BYTE* out, std::uint32_t* flags) {
  using Doubles = typename Lanes<L>::Doubles;
  const Doubles zero = {};
  for (int o = 0; o < count; o += kBlock<L>) {
    Doubles a = zero, b = zero, c = zero, d = zero, v;
    for (int j = 0; j < tapCount; ++j) {
      const double* p = taps[j] + o;
      const Doubles w = weights[j] + zero;
      Load<L>(v, p);
      a = a + w * v;
      Load<L>(v, p + L);
      b = b + w * v;
      Load<L>(v, p + 2 * L);
      c = c + w * v;
      Load<L>(v, p + 3 * L);
      d = d + w * v;
    }
    Doubles da = divisor + zero, db = da, dc = da, dd = da;
    if (divisors) {
      Load<L>(da, divisors + o);
      Load<L>(db, divisors + o + L);
      Load<L>(dc, divisors + o + 2 * L);
      Load<L>(dd, divisors + o + 3 * L);
    }
    typename Lanes<L>::Ints split[4];
    Truncate<L>(a, da, tolerance, out + o, split[0]);
    Truncate<L>(b, db, tolerance, out + o + L, split[1]);
    Truncate<L>(c, dc, tolerance, out + o + 2 * L, split[2]);
    Truncate<L>(d, dd, tolerance, out + o + 3 * L, split[3]);
    const std::uint32_t f = SplitLanes<L>(split);
    flags[o / kBlock<L>] = f;
  }
}

// out[i] = in[i] for i < count, the samples as doubles.
void WidenRest(const BYTE* in, double* out, int from, int count) {
  for (int i = from; i < count; ++i) out[i] = in[i];
}

using SumBlocksFn = void (*)(const double* const*, int, const double*, int, const double*, double,
                             double, BYTE*, std::uint32_t*);
using WidenFn = void (*)(const BYTE*, double*, int);

__attribute__((target("avx512f,avx512vl,avx512bw"))) void SumBlocks8(const double* const* taps, int tapCount,
                                                   const double* weights, int count,
                                                   const double* divisors, double divisor,
                                                   double tolerance, BYTE* out, std::uint32_t* flags) {
  SumBlocks<8>(taps, tapCount, weights, count, divisors, divisor, tolerance, out, flags);
}
__attribute__((target("avx512f,avx512vl,avx512bw"))) void Widen8(const BYTE* in, double* out, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8)
    _mm512_storeu_pd(out + i, _mm512_maskz_cvtepi32_pd(
                                  0xFF, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)))));
  WidenRest(in, out, i, count);
}

__attribute__((target("avx2"))) void SumBlocks4(const double* const* taps, int tapCount,
                                                const double* weights, int count,
                                                const double* divisors, double divisor,
                                                double tolerance, BYTE* out, std::uint32_t* flags) {
  SumBlocks<4>(taps, tapCount, weights, count, divisors, divisor, tolerance, out, flags);
}
__attribute__((target("avx2"))) void Widen4(const BYTE* in, double* out, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::int32_t four;
    std::memcpy(&four, in + i, 4);
    _mm256_storeu_pd(out + i, _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four))));
  }
  WidenRest(in, out, i, count);
}

void SumBlocks2(const double* const* taps, int tapCount, const double* weights, int count,
                const double* divisors, double divisor, double tolerance, BYTE* out,
                std::uint32_t* flags) {
  SumBlocks<2>(taps, tapCount, weights, count, divisors, divisor, tolerance, out, flags);
}
void Widen2(const BYTE* in, double* out, int count) { WidenRest(in, out, 0, count); }

int ProcessorLanes() {
  static const int lanes = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw"))
      return 8;
    return __builtin_cpu_supports("avx2") ? 4 : 2;
  }();
  return lanes;
}

std::atomic<int>& LaneLimit() {
  static std::atomic<int> limit{8};
  return limit;
}

struct Kernel {
  int lanes;
  SumBlocksFn sum;
  WidenFn widen;
};

Kernel ChooseKernel() {
  const int lanes = std::min(ProcessorLanes(), LaneLimit().load(std::memory_order_relaxed));
  if (lanes >= 8) return {8, SumBlocks8, Widen8};
  if (lanes >= 4) return {4, SumBlocks4, Widen4};
  return {2, SumBlocks2, Widen2};
}

// The exact fast form of one pass: the double weights, the tolerance and the
// documented bytes of a full window of equal samples.
struct FastSums {
  const GaussTables& t;
  Kernel kernel;
  int taps;
  std::vector<double> weights;
  double tolerance;
  BYTE uniform[256];

  explicit FastSums(const GaussTables& tables)
      : t(tables), kernel(ChooseKernel()), taps(2 * tables.radius + 1),
        weights(tables.weights.begin(), tables.weights.end()),
        tolerance(2.0 * (taps + 8) * 0x1p-53) {
    const Extended full = t.WeightSum(t.radius, taps);
    for (int v = 0; v < 256; ++v) uniform[v] = t.Documented(t.radius, taps, full, [v](int) { return v; });
  }

  // A count of positions rounded up to whole blocks.
  int Padded(int count) const { return (count + 4 * kernel.lanes - 1) / (4 * kernel.lanes) * (4 * kernel.lanes); }

  // The documented byte of one channel at position p of n, whose samples
  // sample(k) the double sums could not settle.
  template <class Sample>
  BYTE Settle(int p, int n, Extended weightSum, Sample&& sample) const {
    const int kLo = t.LowestOffset(p), kHi = t.HighestOffset(p, n);
    if (kLo == -t.radius && kHi == t.radius) {
      const double v = sample(kLo);
      int k = kLo + 1;
      while (k <= kHi && sample(k) == v) ++k;
      if (k > kHi) return uniform[static_cast<int>(v)];
    }
    return t.Documented(p, n, weightSum, sample);
  }

  // Calls settle(position) for every flagged position below count.
  template <class SettleFn>
  void ForFlagged(const std::vector<std::uint32_t>& flags, int count, SettleFn&& settle) const {
    const int block = 4 * kernel.lanes;
    for (std::size_t b = 0; b < flags.size(); ++b)
      for (std::uint32_t f = flags[b]; f != 0; f &= f - 1) {
        const int i = static_cast<int>(b) * block + __builtin_ctz(f);
        if (i < count) settle(i);
      }
  }
};

// Per-thread buffers of a pass.
struct Scratch {
  std::vector<double> samples;
  std::vector<double*> taps;
  std::vector<BYTE> out;
  std::vector<std::uint32_t> flags;
};

void RowPass(const BYTE* source, BYTE* target, int w, int h, long long stride, const GaussTables& t,
             engine::Rows rows) {
  const FastSums fast(t);
  const int R = t.radius, values = w * 3, padded = fast.Padded(values);
  std::vector<Extended> columnSums(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) columnSums[x] = t.WeightSum(x, w);
  std::vector<double> divisors(static_cast<std::size_t>(padded), 1.0);
  for (int i = 0; i < values; ++i) divisors[i] = static_cast<double>(columnSums[i / 3]);
  std::vector<Scratch> scratch(static_cast<std::size_t>(engine::Slots()));

  RunFramedItems(0, h, [rows](int) {
    const engine::OptionalRowFrame frame(rows);
    return true;
  }, [&](int y, int slot) {
    Scratch& s = scratch[static_cast<std::size_t>(slot)];
    if (s.taps.empty()) {
      // Samples as doubles with 3R zeros before them and enough after them
      // for the last block's taps.
      s.samples.assign(static_cast<std::size_t>(padded + 6 * R), 0.0);
      for (int j = 0; j < fast.taps; ++j) s.taps.push_back(s.samples.data() + 3 * j);
      s.out.resize(static_cast<std::size_t>(padded));
      s.flags.resize(static_cast<std::size_t>(padded / (4 * fast.kernel.lanes)));
    }
    double* line = s.samples.data() + 3 * R;
    fast.kernel.widen(source + y * stride, line, values);
    fast.kernel.sum(s.taps.data(), fast.taps, fast.weights.data(), padded, divisors.data(), 0,
                    fast.tolerance, s.out.data(), s.flags.data());
    fast.ForFlagged(s.flags, values, [&](int i) {
      s.out[i] = fast.Settle(i / 3, w, columnSums[i / 3], [&](int k) { return line[i + 3 * k]; });
    });
    std::memcpy(target + y * stride, s.out.data(), static_cast<std::size_t>(values));
  });
}

void ColumnPass(const BYTE* source, BYTE* target, int w, int h, long long stride,
                const GaussTables& t, engine::Rows rows) {
  const FastSums fast(t);
  const int R = t.radius;
  std::vector<Extended> rowSums(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rowSums[y] = t.WeightSum(y, h);
  // The rows any output row reads: at most 2R + 1, never more than the
  // picture has, kept in a ring of converted band rows.
  const int ring = std::min(2 * R + 1, h);
  std::vector<double> zeros(kBandValues, 0.0);
  std::vector<Scratch> scratch(static_cast<std::size_t>(engine::Slots()));
  const int bands = (w + kBand - 1) / kBand;

  RunFramedItems(0, bands, [&](int band) {
    for (int i = 0; i < std::min(kBand, w - band * kBand); ++i) const engine::OptionalRowFrame frame(rows);
    return true;
  }, [&](int band, int slot) {
    Scratch& s = scratch[static_cast<std::size_t>(slot)];
    if (s.taps.empty()) {
      s.samples.assign(static_cast<std::size_t>(ring) * kBandValues, 0.0);
      // Rows -R .. h + R - 1 of the band: the zero row outside the picture,
      // else the ring's place of the row. The taps of output row y are the
      // 2R + 1 entries from y on.
      for (int row = -R; row < h + R; ++row)
        s.taps.push_back(row < 0 || row >= h ? zeros.data()
                                             : s.samples.data() + static_cast<std::size_t>(row % ring) * kBandValues);
      s.out.resize(kBandValues);
      s.flags.resize(static_cast<std::size_t>(kBandValues / (4 * fast.kernel.lanes)));
    }
    const int bx = band * kBand, values = std::min(kBand, w - bx) * 3;
    auto load = [&](int row) {
      double* to = s.taps[static_cast<std::size_t>(row + R)];
      fast.kernel.widen(source + row * stride + bx * 3LL, to, values);
      std::fill(to + values, to + kBandValues, 0.0);
    };
    for (int row = 0; row < std::min(R, h); ++row) load(row);
    // The band's bytes of a row lie a whole stride from the previous row's:
    // the rows read and written are fetched a few rows ahead of their use.
    constexpr int kAhead = 8;
    for (int y = 0; y < h; ++y) {
      if (y + R + kAhead < h) {
        const BYTE* ahead = source + (y + R + kAhead) * stride + bx * 3LL;
        for (int b = 0; b < values; b += 64) __builtin_prefetch(ahead + b);
        __builtin_prefetch(ahead + values - 1);
      }
      if (y + kAhead < h) {
        BYTE* ahead = target + (y + kAhead) * stride + bx * 3LL;
        for (int b = 0; b < values; b += 64) __builtin_prefetch(ahead + b, 1);
        __builtin_prefetch(ahead + values - 1, 1);
      }
      if (y + R < h) load(y + R);
      const double* const* taps = s.taps.data() + y;
      fast.kernel.sum(taps, fast.taps, fast.weights.data(), kBandValues, nullptr,
                      static_cast<double>(rowSums[y]), fast.tolerance, s.out.data(), s.flags.data());
      fast.ForFlagged(s.flags, values, [&](int i) {
        s.out[i] = fast.Settle(y, h, rowSums[y], [&](int k) { return taps[k + R][i]; });
      });
      std::memcpy(target + y * stride + bx * 3LL, s.out.data(), static_cast<std::size_t>(values));
    }
  });
}

}  // namespace

namespace engine {

int LimitGaussianLanes(int lanes) { return LaneLimit().exchange(lanes); }

void GaussianPass(const PixelView& v, double sigma, GaussianAxis axis, Rows rows) {
  if (v.width <= 0 || v.height <= 0) return;
  const GaussTables t(sigma, std::max(v.width, v.height));
  if (axis == GaussianAxis::kRows)
    RowPass(v.source, v.target, v.width, v.height, v.stride, t, rows);
  else
    ColumnPass(v.source, v.target, v.width, v.height, v.stride, t, rows);
}

}  // namespace engine

void CQvImage::GaussianBlur(double sigma) {
  if (!engine::BeginEffect(*this)) return;
  const engine::PixelView layers = engine::LayerView(*this);
  engine::GaussianPass(layers, sigma, engine::GaussianAxis::kRows, engine::Rows::Framed);
  std::memcpy(basePixels, pixels, static_cast<std::size_t>(LayerBytes()));
  engine::GaussianPass(layers, sigma, engine::GaussianAxis::kColumns, engine::Rows::Framed);
}
