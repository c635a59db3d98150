// Grey and two-tone rows: a plain per-pixel loop, and on x86 processors with
// SSSE3 a 16-pixel vector path over the exact integer form of the grey sum
// (see GreyRows.h), chosen once at run time.
#include "effects/engine/GreyRows.h"

#include "effects/engine/EngineMath.h"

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

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

#endif

}  // namespace

void GreyRowBlueFirst(const BYTE* in, BYTE* out, int width) {
#ifdef ZANTHORP_GREY_SSSE3
  if (HasSsse3()) return GreySsse3(in, out, width);
#endif
  GreyPlain(in, out, width);
}

void TwoToneRowBlueFirst(const BYTE* in, BYTE* out, int width, int threshold) {
#ifdef ZANTHORP_GREY_SSSE3
  // The 16-bit lanes hold 100 x threshold for thresholds 0 .. 255; outside
  // that range every pixel is on one side anyway and the plain loop says so.
  if (threshold >= 0 && threshold <= 255 && HasSsse3()) return TwoToneSsse3(in, out, width, threshold);
#endif
  TwoTonePlain(in, out, width, threshold);
}

}  // namespace engine
