// The bilinear rows: the plain loop of ResampleCores.h, and the AVX-512 path
// that fetches a group's source bytes with byte permutes from a 64-byte
// window of each source row and blends 8 bytes in each double vector.
#include "effects/engine/BilinearRows.h"

#include <algorithm>

#include "effects/engine/RowSteps.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZANTHORP_BILINEAR_VECTORS 1
#endif

namespace engine {

namespace {

#ifdef ZANTHORP_BILINEAR_VECTORS

#define ZANTHORP_VBMI __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

// The pixel (0 .. 7) of each byte of the three 8-byte thirds of 8 pixels.
alignas(64) constexpr long long kPixelOfByte[3][8] = {
    {0, 0, 0, 1, 1, 1, 2, 2}, {2, 3, 3, 3, 4, 4, 4, 5}, {5, 5, 6, 6, 6, 7, 7, 7}};

// The intrinsics below are the zero-masking forms with every lane kept, the
// same instructions as the plain forms, whose undefined pass-through
// operand this compiler warns about.
constexpr __mmask8 kAll8 = 0xFF;

// The window bytes named by 8 indices, as doubles. The permute writes each
// into the low byte of a 32-bit lane and zeroes the rest.
ZANTHORP_VBMI inline __m512d Fetch(__m512i window, const std::uint8_t* index) {
  constexpr __mmask64 kLowBytesOf8Lanes = 0x11111111;
  const __m256i lanes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(index)));
  const __m512i bytes = _mm512_maskz_permutexvar_epi8(kLowBytesOf8Lanes, _mm512_castsi256_si512(lanes), window);
  return _mm512_maskz_cvtepi32_pd(kAll8, _mm512_maskz_extracti64x4_epi64(0xF, bytes, 0));
}

// The 8 pixel weights spread to the bytes of one third.
ZANTHORP_VBMI inline __m512d Spread(__m512i pixelOf, __m512d weights) {
  return _mm512_maskz_permutexvar_pd(kAll8, pixelOf, weights);
}

// Per group: the weights of its 8 pixels as the plain loop makes them
// ((1 - fx) and fx times (1 - fy) and fy), spread to the bytes by a permute;
// each byte's four products added in the plain loop's order; truncated to
// 32-bit integers, whose low bytes are stored.
ZANTHORP_VBMI void VectorRow(const BilinearRows::Group* groups, std::size_t count, const double* fxs,
                             const BilinearColumn* columns, const BYTE* low, const BYTE* high, double fy, BYTE* out) {
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d highWeight = _mm512_set1_pd(fy);
  const __m512d lowWeight = _mm512_set1_pd(1 - fy);
  const __m512i pixelOf[3] = {_mm512_load_si512(kPixelOfByte[0]), _mm512_load_si512(kPixelOfByte[1]),
                              _mm512_load_si512(kPixelOfByte[2])};
  for (std::size_t g = 0; g < count; ++g, out += 24) {
    const BilinearRows::Group& group = groups[g];
    if (group.span == 0) {
      BilinearPixels(low, high, fy, columns + 8 * g, columns + 8 * g + 8, out);
      continue;
    }
    const __mmask64 window = group.span == 64 ? ~__mmask64{0} : (__mmask64{1} << group.span) - 1;
    const __m512i lowBytes = _mm512_maskz_loadu_epi8(window, low + group.base);
    const __m512i highBytes = _mm512_maskz_loadu_epi8(window, high + group.base);
    const __m512d fx = _mm512_loadu_pd(fxs + 8 * g);
    const __m512d gx = _mm512_sub_pd(one, fx);
    const __m512d w00 = _mm512_mul_pd(gx, lowWeight), w10 = _mm512_mul_pd(fx, lowWeight);
    const __m512d w01 = _mm512_mul_pd(gx, highWeight), w11 = _mm512_mul_pd(fx, highWeight);
    for (int third = 0; third < 3; ++third) {
      const __m512i p = pixelOf[third];
      __m512d v = _mm512_mul_pd(Spread(p, w00), Fetch(lowBytes, group.left[third]));
      v = _mm512_add_pd(v, _mm512_mul_pd(Spread(p, w10), Fetch(lowBytes, group.right[third])));
      v = _mm512_add_pd(v, _mm512_mul_pd(Spread(p, w01), Fetch(highBytes, group.left[third])));
      v = _mm512_add_pd(v, _mm512_mul_pd(Spread(p, w11), Fetch(highBytes, group.right[third])));
      const __m128i bytes = _mm256_maskz_cvtepi32_epi8(kAll8, _mm512_maskz_cvttpd_epi32(kAll8, v));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * third), bytes);
    }
  }
}

#endif

}  // namespace

BilinearRows::BilinearRows(int oldWidth, int newWidth, double sx)
    : columns_(BilinearColumns(oldWidth, newWidth, sx)) {
  fx_.reserve(columns_.size());
  for (const BilinearColumn& c : columns_) fx_.push_back(c.fx);
  const int groups = newWidth / 8;
  groups_.resize(static_cast<std::size_t>(std::max(groups, 0)));
  for (int g = 0; g < groups; ++g) {
    Group& group = groups_[g];
    const BilinearColumn* c = columns_.data() + 8 * g;
    int first = c[0].left, end = 0;
    for (int p = 0; p < 8; ++p) {
      first = std::min(first, c[p].left);
      end = std::max(end, std::max(c[p].left, c[p].right) + 3);
    }
    group.base = first;
    group.span = end - first <= 64 ? end - first : 0;
    for (int third = 0; third < 3; ++third)
      for (int lane = 0; lane < 8; ++lane) {
        const int byte = 8 * third + lane, p = byte / 3, k = byte % 3;
        group.left[third][lane] = static_cast<std::uint8_t>(group.span ? c[p].left + k - first : 0);
        group.right[third][lane] = static_cast<std::uint8_t>(group.span ? c[p].right + k - first : 0);
      }
  }
}

void BilinearRows::Row(const BYTE* in, long long inStride, int oldHeight, double sy, int y, BYTE* out) const {
  const BilinearSourceRows r = BilinearRowsOf(in, inStride, oldHeight, sy, y);
  std::size_t done = 0;
#ifdef ZANTHORP_BILINEAR_VECTORS
  if (!groups_.empty() && RowStep() >= 64) {
    VectorRow(groups_.data(), groups_.size(), fx_.data(), columns_.data(), r.low, r.high, r.fy, out);
    done = groups_.size() * 8;
  }
#endif
  BilinearPixels(r.low, r.high, r.fy, columns_.data() + done, columns_.data() + columns_.size(), out + done * 3);
}

}  // namespace engine
