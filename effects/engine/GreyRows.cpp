// Grey and two-tone rows: a plain per-pixel loop, and on x86 processors with
// SSSE3 a 16-pixel vector path over the exact integer form of the grey sum
// (see GreyRows.h), chosen once at run time; grey rows also have a 64-pixel
// path for processors with AVX-512 byte permutes.
#include "effects/engine/GreyRows.h"

#include <cstdint>

#include "effects/engine/EngineMath.h"
#include "effects/engine/RowSteps.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZANTHORP_GREY_SSSE3 1
#endif

namespace engine {
namespace {

void GreyPlain(const BYTE* in, BYTE* out, int width) {
  for (int x = 0; x < width; ++x, in += 3, out += 3) {
    const BYTE grey = ByteRule(GreyBlueFirst(in));
    out[0] = out[1] = out[2] = grey;
  }
}

void TwoTonePlain(const BYTE* in, BYTE* out, int width, int threshold) {
  const double limit = threshold;
  for (int x = 0; x < width; ++x, in += 3, out += 3) {
    const BYTE tone = GreyBlueFirst(in) > limit ? 255 : 0;
    out[0] = out[1] = out[2] = tone;
  }
}

#ifdef ZANTHORP_GREY_SSSE3

// Shuffle masks that gather channel c of 16 pixels from the part-th 16
// bytes of 48 (byte j of the channel lies at 3j + c); -1 gives 0.
struct alignas(16) ShuffleMask {
  signed char at[16];
};
constexpr ShuffleMask GatherMask(int c, int part) {
  ShuffleMask m{};
  for (int j = 0; j < 16; ++j) {
    const int at = 3 * j + c - 16 * part;
    m.at[j] = at >= 0 && at < 16 ? static_cast<signed char>(at) : -1;
  }
  return m;
}
constexpr ShuffleMask kGather[3][3] = {
    {GatherMask(0, 0), GatherMask(0, 1), GatherMask(0, 2)},
    {GatherMask(1, 0), GatherMask(1, 1), GatherMask(1, 2)},
    {GatherMask(2, 0), GatherMask(2, 1), GatherMask(2, 2)},
};

__attribute__((target("ssse3"))) inline __m128i Gather(const __m128i v[3], int c) {
  auto mask = [](const ShuffleMask& m) { return _mm_load_si128(reinterpret_cast<const __m128i*>(m.at)); };
  const __m128i a = _mm_shuffle_epi8(v[0], mask(kGather[c][0]));
  const __m128i b = _mm_shuffle_epi8(v[1], mask(kGather[c][1]));
  const __m128i d = _mm_shuffle_epi8(v[2], mask(kGather[c][2]));
  return _mm_or_si128(_mm_or_si128(a, b), d);
}

__attribute__((target("ssse3"))) inline __m128i WeightedSum(__m128i b, __m128i g, __m128i r) {
  const __m128i k11 = _mm_set1_epi16(11), k59 = _mm_set1_epi16(59), k30 = _mm_set1_epi16(30);
  return _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(b, k11), _mm_mullo_epi16(g, k59)),
                       _mm_mullo_epi16(r, k30));
}

// 16 pixels split into their channels, as 16-bit lanes: [0] pixels 0 .. 7,
// [1] pixels 8 .. 15.
struct Channels {
  __m128i blue[2], green[2], red[2];
};

__attribute__((target("ssse3"))) inline Channels LoadChannels(const BYTE* in) {
  const __m128i v[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32))};
  const __m128i zero = _mm_setzero_si128();
  const __m128i b = Gather(v, 0), g = Gather(v, 1), r = Gather(v, 2);
  return {{_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero)},
          {_mm_unpacklo_epi8(g, zero), _mm_unpackhi_epi8(g, zero)},
          {_mm_unpacklo_epi8(r, zero), _mm_unpackhi_epi8(r, zero)}};
}

// S = 11 blue + 59 green + 30 red of 8 pixels.
__attribute__((target("ssse3"))) inline __m128i GreySum(const Channels& c, int half) {
  return WeightedSum(c.blue[half], c.green[half], c.red[half]);
}

// trunc((blue x 0.11 + green x 0.59) + red x 0.3) in double for 4 pixels
// given as 32-bit lanes, returned as 32-bit lanes.
__attribute__((target("ssse3"))) inline __m128i GreyDouble4(__m128i b, __m128i g, __m128i r) {
  const __m128d kb = _mm_set1_pd(0.11), kg = _mm_set1_pd(0.59), kr = _mm_set1_pd(0.3);
  auto two = [&](__m128i bb, __m128i gg, __m128i rr) {
    const __m128d y = _mm_add_pd(
        _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(bb), kb), _mm_mul_pd(_mm_cvtepi32_pd(gg), kg)),
        _mm_mul_pd(_mm_cvtepi32_pd(rr), kr));
    return _mm_cvttpd_epi32(y);
  };
  const __m128i low = two(b, g, r);
  const __m128i high = two(_mm_shuffle_epi32(b, 0x0E), _mm_shuffle_epi32(g, 0x0E),
                           _mm_shuffle_epi32(r, 0x0E));
  return _mm_unpacklo_epi64(low, high);
}

// The grey bytes of 16 pixels through the double sum itself, for the blocks
// in which some pixel's grey sits on an integer. The sum lies in 0 .. 255
// (at most 255 plus rounding), so truncation is the whole byte rule.
__attribute__((target("ssse3"))) inline __m128i GreyBlockDouble(const Channels& c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i words[2];
  for (int half = 0; half < 2; ++half) {
    const __m128i lo = GreyDouble4(_mm_unpacklo_epi16(c.blue[half], zero),
                                   _mm_unpacklo_epi16(c.green[half], zero),
                                   _mm_unpacklo_epi16(c.red[half], zero));
    const __m128i hi = GreyDouble4(_mm_unpackhi_epi16(c.blue[half], zero),
                                   _mm_unpackhi_epi16(c.green[half], zero),
                                   _mm_unpackhi_epi16(c.red[half], zero));
    words[half] = _mm_packs_epi32(lo, hi);
  }
  return _mm_packus_epi16(words[0], words[1]);
}

// Writes byte j of values into the three bytes of pixel j, for 16 pixels.
__attribute__((target("ssse3"))) inline void StoreTriples(__m128i values, BYTE* out) {
  const __m128i m0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i m1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i m2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(values, m0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_shuffle_epi8(values, m1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_shuffle_epi8(values, m2));
}

// Runs pixelValue(pixel) in double for the lanes flagged in mask (two mask
// bits per 16-bit lane, as _mm_movemask_epi8 gives them) and patches them.
// About one block in seven has a flagged lane, rarely more than one.
template <class PixelValue>
__attribute__((target("ssse3"))) inline __m128i Patch(__m128i values, unsigned maskLow,
                                                      unsigned maskHigh, const BYTE* in,
                                                      PixelValue&& pixelValue) {
  unsigned lanes = (maskLow & 0x5555u) | (maskHigh & 0x5555u) << 16;
  if (lanes == 0) return values;
  alignas(16) BYTE bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), values);
  do {
    const int bit = __builtin_ctz(lanes);
    const int lane = (bit & 15) / 2 + (bit >> 4) * 8;
    bytes[lane] = pixelValue(in + 3 * lane);
    lanes &= lanes - 1;
  } while (lanes != 0);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

__attribute__((target("ssse3"))) void GreySsse3(const BYTE* in, BYTE* out, int width) {
  const __m128i hundred = _mm_set1_epi16(100);
  // S / 100 for S up to 25500 as (S x 41944) >> 22.
  const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(41944));
  int x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 48) {
    const Channels c = LoadChannels(in);
    const __m128i sLow = GreySum(c, 0), sHigh = GreySum(c, 1);
    const __m128i qLow = _mm_srli_epi16(_mm_mulhi_epu16(sLow, reciprocal), 6);
    const __m128i qHigh = _mm_srli_epi16(_mm_mulhi_epu16(sHigh, reciprocal), 6);
    const __m128i onInteger = _mm_or_si128(_mm_cmpeq_epi16(_mm_mullo_epi16(qLow, hundred), sLow),
                                           _mm_cmpeq_epi16(_mm_mullo_epi16(qHigh, hundred), sHigh));
    const __m128i grey = _mm_movemask_epi8(onInteger) != 0 ? GreyBlockDouble(c)
                                                           : _mm_packus_epi16(qLow, qHigh);
    StoreTriples(grey, out);
  }
  GreyPlain(in, out, width - x);
}

__attribute__((target("ssse3"))) void TwoToneSsse3(const BYTE* in, BYTE* out, int width,
                                                   int threshold) {
  const __m128i limit = _mm_set1_epi16(static_cast<short>(threshold * 100));
  const double exactLimit = threshold;
  int x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 48) {
    const Channels c = LoadChannels(in);
    const __m128i sLow = GreySum(c, 0), sHigh = GreySum(c, 1);
    const __m128i above = _mm_packs_epi16(_mm_cmpgt_epi16(sLow, limit), _mm_cmpgt_epi16(sHigh, limit));
    const unsigned onLow = _mm_movemask_epi8(_mm_cmpeq_epi16(sLow, limit));
    const unsigned onHigh = _mm_movemask_epi8(_mm_cmpeq_epi16(sHigh, limit));
    const __m128i tone = Patch(above, onLow, onHigh, in, [exactLimit](const BYTE* p) {
      return static_cast<BYTE>(GreyBlueFirst(p) > exactLimit ? 255 : 0);
    });
    StoreTriples(tone, out);
  }
  TwoTonePlain(in, out, width - x, threshold);
}

// 64 pixels per step. The channel bytes are gathered in pairs (blue, green)
// and (red, 0) by byte permutes across the three 64-byte loads, so one
// multiply-add of bytes per pair gives S = 11 blue + 59 green + 30 red in
// 16-bit lanes; S / 100 as in the 16-pixel path. Each group of 8 pixels
// holding a multiple of 100 is computed again with the double sum itself.
struct alignas(64) ByteIndex {
  BYTE at[64];
};
constexpr ByteIndex PairIndex(int first, bool secondZero, int shift) {
  ByteIndex m{};
  for (int i = 0; i < 32; ++i) {
    m.at[2 * i] = static_cast<BYTE>(3 * i + first + shift);
    m.at[2 * i + 1] = static_cast<BYTE>(secondZero ? 0 : 3 * i + first + 1 + shift);
  }
  return m;
}
// Byte 2i of 64 16-bit lanes (low halves of two vectors) in order.
constexpr ByteIndex EvenIndex() {
  ByteIndex m{};
  for (int i = 0; i < 64; ++i) m.at[i] = static_cast<BYTE>(2 * i);
  return m;
}
constexpr ByteIndex TripleIndex(int part) {
  ByteIndex m{};
  for (int b = 0; b < 64; ++b) m.at[b] = static_cast<BYTE>((64 * part + b) / 3);
  return m;
}
// Pixels 0 .. 31 come from the first 128 bytes, pixels 32 .. 63 from the last
// 128 (their bytes start 32 further on).
constexpr ByteIndex kBlueGreen[2] = {PairIndex(0, false, 0), PairIndex(0, false, 32)};
constexpr ByteIndex kRed[2] = {PairIndex(2, true, 0), PairIndex(2, true, 32)};
constexpr ByteIndex kTriples[3] = {TripleIndex(0), TripleIndex(1), TripleIndex(2)};
constexpr ByteIndex kEven = EvenIndex();

__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) inline __m512i Index(const ByteIndex& m) {
  return _mm512_load_si512(m.at);
}

// 16-bit lanes 8k .. 8k + 7 of a vector.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) inline __m128i ExtractQuarter(__m512i v, int k) {
  switch (k) {
    case 0: return _mm512_maskz_extracti32x4_epi32(0xF, v, 0);
    case 1: return _mm512_maskz_extracti32x4_epi32(0xF, v, 1);
    case 2: return _mm512_maskz_extracti32x4_epi32(0xF, v, 2);
    default: return _mm512_maskz_extracti32x4_epi32(0xF, v, 3);
  }
}

// Eight 16-bit lanes as doubles.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) inline __m512d ToDoubles(__m128i words) {
  return _mm512_maskz_cvtepi32_pd(0xFF, _mm256_cvtepu16_epi32(words));
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void GreyVbmi(const BYTE* in, BYTE* out, int width) {
  const __m512i blueGreenWeights = _mm512_set1_epi16(static_cast<short>(11 | 59 << 8));
  const __m512i redWeights = _mm512_set1_epi16(30);
  const __m512i reciprocal = _mm512_set1_epi16(static_cast<short>(41944));
  const __m512i hundred = _mm512_set1_epi16(100);
  constexpr __mmask64 kEvenBytes = 0x5555555555555555ull;
  int x = 0;
  for (; x + 64 <= width; x += 64, in += 192, out += 192) {
    const __m512i v0 = _mm512_loadu_si512(in), v1 = _mm512_loadu_si512(in + 64),
                  v2 = _mm512_loadu_si512(in + 128);
    __m512i q[2], blueGreen[2], red[2];
    __mmask32 onInteger[2];
    for (int h = 0; h < 2; ++h) {
      const __m512i low = h ? v1 : v0, high = h ? v2 : v1;
      blueGreen[h] = _mm512_permutex2var_epi8(low, Index(kBlueGreen[h]), high);
      red[h] = _mm512_maskz_permutex2var_epi8(kEvenBytes, low, Index(kRed[h]), high);
      const __m512i sum = _mm512_add_epi16(_mm512_maddubs_epi16(blueGreen[h], blueGreenWeights),
                                           _mm512_maddubs_epi16(red[h], redWeights));
      q[h] = _mm512_srli_epi16(_mm512_mulhi_epu16(sum, reciprocal), 6);
      onInteger[h] = _mm512_cmpeq_epi16_mask(_mm512_mullo_epi16(q[h], hundred), sum);
    }
    __m512i grey = _mm512_permutex2var_epi8(q[0], Index(kEven), q[1]);
    const std::uint64_t again = onInteger[0] | static_cast<std::uint64_t>(onInteger[1]) << 32;
    for (std::uint64_t left = again; left != 0;) {
      const int group = __builtin_ctzll(left) >> 3;
      left &= ~(std::uint64_t{0xFF} << (8 * group));
      const __m512i pairs512 = group < 4 ? blueGreen[0] : blueGreen[1];
      const __m512i reds512 = group < 4 ? red[0] : red[1];
      const __m128i pairs = ExtractQuarter(pairs512, group & 3);
      const __m512d b = ToDoubles(_mm_and_si128(pairs, _mm_set1_epi16(0xFF)));
      const __m512d g = ToDoubles(_mm_srli_epi16(pairs, 8));
      const __m512d r = ToDoubles(ExtractQuarter(reds512, group & 3));
      const __m512d y = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(b, _mm512_set1_pd(0.11)),
                                                    _mm512_mul_pd(g, _mm512_set1_pd(0.59))),
                                      _mm512_mul_pd(r, _mm512_set1_pd(0.3)));
      const __m128i bytes = _mm256_maskz_cvtepi32_epi8(0xFF, _mm512_maskz_cvttpd_epi32(0xFF, y));
      grey = _mm512_mask_set1_epi64(grey, static_cast<__mmask8>(1u << group), _mm_cvtsi128_si64(bytes));
    }
    constexpr __mmask64 kAll = ~__mmask64{0};
    _mm512_storeu_si512(out, _mm512_maskz_permutexvar_epi8(kAll, Index(kTriples[0]), grey));
    _mm512_storeu_si512(out + 64, _mm512_maskz_permutexvar_epi8(kAll, Index(kTriples[1]), grey));
    _mm512_storeu_si512(out + 128, _mm512_maskz_permutexvar_epi8(kAll, Index(kTriples[2]), grey));
  }
  GreySsse3(in, out, width - x);
}

#endif

}  // namespace

void GreyRowBlueFirst(const BYTE* in, BYTE* out, int width) {
#ifdef ZANTHORP_GREY_SSSE3
  const int step = RowStep();
  if (step >= 64) return GreyVbmi(in, out, width);
  if (step >= 16) return GreySsse3(in, out, width);
#endif
  GreyPlain(in, out, width);
}

void TwoToneRowBlueFirst(const BYTE* in, BYTE* out, int width, int threshold) {
#ifdef ZANTHORP_GREY_SSSE3
  // The 16-bit lanes hold 100 x threshold for thresholds 0 .. 255; outside
  // that range every pixel is on one side anyway and the plain loop says so.
  if (threshold >= 0 && threshold <= 255 && RowStep() >= 16)
    return TwoToneSsse3(in, out, width, threshold);
#endif
  TwoTonePlain(in, out, width, threshold);
}

}  // namespace engine
