#include "effects/engine/ReversedRows.h"

#include <cstring>

#include "effects/engine/RowSteps.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZANTHORP_REVERSED_VECTORS 1
#endif

namespace engine {

namespace {

// Pixels in .. in + count - 1 reversed into out, from the end of in.
void ReversedPlain(const BYTE* end, BYTE* out, int count) {
  const BYTE* src = end;
  for (int x = 0; x < count; ++x, out += 3) {
    src -= 3;
    out[0] = src[0];
    out[1] = src[1];
    out[2] = src[2];
  }
}

#ifdef ZANTHORP_REVERSED_VECTORS

// 4 pixels per step from the 16 bytes that end at the current end: the 12
// bytes of the pixels sit at 4 .. 15. Stops while 16 bytes still lie inside.
__attribute__((target("ssse3"))) void ReversedSsse3(const BYTE* in, BYTE* out, int width) {
  const __m128i reverse = _mm_setr_epi8(13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6, -128, -128, -128, -128);
  const BYTE* end = in + width * 3LL;
  int x = 0;
  for (; x + 4 <= width && end - 16 >= in; x += 4, out += 12, end -= 12) {
    const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)), reverse);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
    const int tail = _mm_cvtsi128_si32(_mm_srli_si128(v, 8));
    std::memcpy(out + 8, &tail, 4);
  }
  ReversedPlain(end, out, width - x);
}

struct alignas(64) ReverseIndex {
  BYTE at[64];
};
constexpr ReverseIndex MakeReverseIndex() {
  ReverseIndex m{};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) m.at[3 * i + c] = static_cast<BYTE>(3 * (15 - i) + c);
  return m;
}
constexpr ReverseIndex kReverse = MakeReverseIndex();

// 16 pixels (48 bytes) per step, loaded and stored under a 48-byte mask.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void ReversedVbmi(const BYTE* in, BYTE* out, int width) {
  const __m512i reverse = _mm512_load_si512(kReverse.at);
  constexpr __mmask64 k48 = (__mmask64{1} << 48) - 1;
  const BYTE* end = in + width * 3LL;
  int x = 0;
  for (; x + 16 <= width; x += 16, out += 48) {
    end -= 48;
    const __m512i v = _mm512_maskz_loadu_epi8(k48, end);
    _mm512_mask_storeu_epi8(out, k48, _mm512_maskz_permutexvar_epi8(k48, reverse, v));
  }
  ReversedPlain(end, out, width - x);
}

#endif

}  // namespace

void CopyReversedRow(const BYTE* in, BYTE* out, int width) {
#ifdef ZANTHORP_REVERSED_VECTORS
  const int step = RowStep();
  if (step >= 64) return ReversedVbmi(in, out, width);
  if (step >= 16) return ReversedSsse3(in, out, width);
#endif
  ReversedPlain(in + width * 3LL, out, width);
}

}  // namespace engine
