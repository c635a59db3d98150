// Convolve and ConvolveOver: a square integer kernel over every pixel, each
// channel on its own, edges mirrored (model/image/ConvolutionKernel.h).
// Convolve reads basePixels and writes pixels; ConvolveOver rewrites
// overPixels in place, so later pixels see the values computed before them.
// Both run their interior rows on every core. Progress: one row frame per
// interior row; the border blocks run without.
#include "model/image/CQvImage.h"
#include <immintrin.h>

#include <vector>

#include "model/image/ConvolutionKernel.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"

// The row loops are vectorised whatever the build's optimisation level, and
// built twice, for AVX2 and for the baseline, the better one chosen at load.
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")

namespace {

__attribute__((target_clones("avx2", "default")))
void AccumulateLoop(int* __restrict sums, const BYTE* __restrict src, int weight, int count) {
  for (int j = 0; j < count; ++j) sums[j] += weight * src[j];
}

// The quotient of two 32-bit integers computed in double precision and
// truncated is exact: the rounding error stays far below 1 / |divisor|, the
// least distance from a non-integral quotient to the next integer. Unlike
// integer division it runs on the vector units.
__attribute__((target_clones("avx2", "default")))
void DivideLoop(int* __restrict sums, int count, int divisor) {
  const double d = divisor;
  for (int j = 0; j < count; ++j) sums[j] = static_cast<int>(static_cast<double>(sums[j]) / d);
}

__attribute__((target_clones("avx2", "default")))
void ClampLoop(const int* __restrict sums, BYTE* __restrict out, int count) {
  for (int j = 0; j < count; ++j) {
    const int v = sums[j];
    out[j] = static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v);
  }
}

}  // namespace

namespace convolution_rows {

void Accumulate(int* sums, const BYTE* src, int weight, int count) { AccumulateLoop(sums, src, weight, count); }

namespace {

// A group of taps summed in 16 bits, sixteen bytes at a time, the partial
// sums kept in a register while the taps are added; then widened and added
// to the 32-bit sums. Every partial sum is exact, as the group's weights'
// magnitudes times 255 stay within 16 bits.
__attribute__((target("avx2")))
void AccumulateGroupAvx2(int* sums, const BYTE* center, const long long* offsets, const short* weights, int taps,
                         int count) {
  int j = 0;
  for (; j + 16 <= count; j += 16) {
    __m256i partial = _mm256_setzero_si256();
    for (int t = 0; t < taps; ++t) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(center + offsets[t] + j));
      partial = _mm256_add_epi16(partial, _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bytes), _mm256_set1_epi16(weights[t])));
    }
    __m256i* out = reinterpret_cast<__m256i*>(sums + j);
    _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out),
                                              _mm256_cvtepi16_epi32(_mm256_castsi256_si128(partial))));
    _mm256_storeu_si256(out + 1, _mm256_add_epi32(_mm256_loadu_si256(out + 1),
                                                  _mm256_cvtepi16_epi32(_mm256_extracti128_si256(partial, 1))));
  }
  for (; j < count; ++j)
    for (int t = 0; t < taps; ++t) sums[j] += weights[t] * center[offsets[t] + j];
}

// The same, thirty-two bytes at a time. (The compiler's own headers of
// these instructions trip its uninitialised-value warning.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw")))
void AccumulateGroupAvx512(int* sums, const BYTE* center, const long long* offsets, const short* weights, int taps,
                           int count) {
  int j = 0;
  for (; j + 32 <= count; j += 32) {
    __m512i partial = _mm512_setzero_si512();
    for (int t = 0; t < taps; ++t) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(center + offsets[t] + j));
      partial = _mm512_add_epi16(partial, _mm512_mullo_epi16(_mm512_cvtepu8_epi16(bytes), _mm512_set1_epi16(weights[t])));
    }
    int* out = sums + j;
    _mm512_storeu_si512(out, _mm512_add_epi32(_mm512_loadu_si512(out),
                                              _mm512_cvtepi16_epi32(_mm512_castsi512_si256(partial))));
    _mm512_storeu_si512(out + 16, _mm512_add_epi32(_mm512_loadu_si512(out + 16),
                                                   _mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(partial, 1))));
  }
  AccumulateGroupAvx2(sums + j, center + j, offsets, weights, taps, count - j);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void AccumulateGroupPlain(int* sums, const BYTE* center, const long long* offsets, const short* weights, int taps,
                          int count) {
  for (int t = 0; t < taps; ++t) AccumulateLoop(sums, center + offsets[t], weights[t], count);
}

using GroupLoop = void (*)(int*, const BYTE*, const long long*, const short*, int, int);

GroupLoop ChooseGroupLoop() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return AccumulateGroupAvx512;
  return __builtin_cpu_supports("avx2") ? AccumulateGroupAvx2 : AccumulateGroupPlain;
}

}  // namespace

void AccumulateGroup(int* sums, const BYTE* center, const long long* offsets, const short* weights, int taps,
                     int count) {
  static const GroupLoop loop = ChooseGroupLoop();
  loop(sums, center, offsets, weights, taps, count);
}
void Divide(int* sums, int count, int divisor) { DivideLoop(sums, count, divisor); }
void Clamp(const int* sums, BYTE* out, int count) { ClampLoop(sums, out, count); }

}  // namespace convolution_rows

#pragma GCC pop_options

namespace {

// The interior rows with the row frame, then the border blocks without it.
// Rows read from another layer than they write run on every core, each
// thread with its own copy of the convolver; in place they run as a
// wavefront (InteriorInPlaceOnPool).
void RunConvolution(KernelConvolver& convolver, bool inPlace) {
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const ConvolutionStoreClamped store;
  const auto frame = [](int) {
    RowFrame frame;
    return true;
  };
  if (inPlace) {
    InteriorInPlaceOnPool(convolver, store, frame);
  } else {
    std::vector<KernelConvolver> copies(static_cast<std::size_t>(RowPool::Shared().Threads()), convolver);
    RunFramedItems(rows.begin, rows.end, frame,
                   [&](int y, int slot) { copies[static_cast<std::size_t>(slot)].InteriorRow(y, store); });
  }
  convolver.Borders(store);
}

}  // namespace

void CQvImage::Convolve(const short* kernel, int size, int divisor) {
  EnsurePixels();
  if (!basePixels || !kernel || size < 1) return;
  KernelConvolver convolver(basePixels, pixels, width, height, Stride(), kernel, size, divisor);
  RunConvolution(convolver, false);
}

void CQvImage::ConvolveOver(const short* kernel, int size, int divisor) {
  if (!overPixels || !kernel || size < 1) return;
  KernelConvolver convolver(overPixels, overPixels, width, height, Stride(), kernel, size, divisor);
  RunConvolution(convolver, true);
}
