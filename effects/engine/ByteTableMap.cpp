// Byte-table lookups for the tone maps, 64 bytes at a time on processors
// with the AVX-512 byte permutes (VBMI), and by the scalar loops elsewhere.
// A 256-entry table is held in four 64-byte registers: one two-source byte
// permute looks up the low 128 entries, another the high 128, and the top
// bit of each input byte picks between them. Row ends are handled with
// masked loads and stores, so no byte past the row is read or written.
#include <immintrin.h>

#include <atomic>

#include "effects/engine/EngineMath.h"

namespace engine {
namespace {

bool CpuHasByteVectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}

std::atomic<bool>& VectorMapsOn() {
  static std::atomic<bool> on{CpuHasByteVectors()};
  return on;
}

#define ZANTHORP_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

struct ZmmTable {
  __m512i q0, q1, q2, q3;
};

ZANTHORP_VBMI inline ZmmTable LoadTable(const ByteTable& table) {
  const BYTE* t = table.data();
  return {_mm512_loadu_si512(t), _mm512_loadu_si512(t + 64), _mm512_loadu_si512(t + 128),
          _mm512_loadu_si512(t + 192)};
}

// table[x] for each of the 64 bytes of x. The empty asm pins x to a register:
// each permute overwrites its index register, and without the pin the
// compiler reloads x from memory for every permute instead of copying it;
// those repeated loads of a line still on its way from memory cost a third
// of the speed.
ZANTHORP_VBMI inline __m512i Lookup(const ZmmTable& t, __m512i x) {
  asm("" : "+v"(x));
  const __m512i fromLow = _mm512_permutex2var_epi8(t.q0, x, t.q1);
  const __m512i fromHigh = _mm512_permutex2var_epi8(t.q2, x, t.q3);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), fromLow, fromHigh);
}

ZANTHORP_VBMI void MapBytesVbmi(const BYTE* in, BYTE* out, long long count,
                                const ByteTable& table) {
  const ZmmTable t = LoadTable(table);
  long long i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i x = _mm512_loadu_si512(in + i);
    _mm512_storeu_si512(out + i, Lookup(t, x));
  }
  const long long rest = count - i;
  if (rest > 0) {
    const __mmask64 m = (1ULL << rest) - 1;
    const __m512i x = _mm512_maskz_loadu_epi8(m, in + i);
    _mm512_mask_storeu_epi8(out + i, m, Lookup(t, x));
  }
}

// Lane masks of the bytes of one channel in a 64-byte block. A block that
// starts at byte 64k of the row starts at channel k mod 3 (64 = 1 mod 3),
// so each channel has three masks, one per starting channel.
struct ChannelMasks {
  __mmask64 blue[3] = {}, green[3] = {};
  ChannelMasks() {
    for (int phase = 0; phase < 3; ++phase)
      for (int j = 0; j < 64; ++j) {
        const int channel = (phase + j) % 3;
        if (channel == 0) blue[phase] |= 1ULL << j;
        if (channel == 1) green[phase] |= 1ULL << j;
      }
  }
};

ZANTHORP_VBMI inline __m512i LookupBgr(const ZmmTable& b, const ZmmTable& g, const ZmmTable& r,
                                       __mmask64 blueLanes, __mmask64 greenLanes, __m512i x) {
  __m512i y = Lookup(r, x);
  y = _mm512_mask_blend_epi8(greenLanes, y, Lookup(g, x));
  return _mm512_mask_blend_epi8(blueLanes, y, Lookup(b, x));
}

ZANTHORP_VBMI void MapBgrVbmi(const BYTE* in, BYTE* out, int width, const ByteTable& blue,
                              const ByteTable& green, const ByteTable& red) {
  static const ChannelMasks masks;
  const ZmmTable b = LoadTable(blue), g = LoadTable(green), r = LoadTable(red);
  const long long count = 3LL * width;
  long long i = 0;
  int phase = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i x = _mm512_loadu_si512(in + i);
    _mm512_storeu_si512(out + i,
                        LookupBgr(b, g, r, masks.blue[phase], masks.green[phase], x));
    phase = phase == 2 ? 0 : phase + 1;
  }
  const long long rest = count - i;
  if (rest > 0) {
    const __mmask64 m = (1ULL << rest) - 1;
    const __m512i x = _mm512_maskz_loadu_epi8(m, in + i);
    _mm512_mask_storeu_epi8(out + i, m,
                            LookupBgr(b, g, r, masks.blue[phase], masks.green[phase], x));
  }
}

}  // namespace

bool UseVectorByteMaps(bool use) {
  return VectorMapsOn().exchange(use && CpuHasByteVectors());
}

void MapBytes(const BYTE* in, BYTE* out, long long count, const ByteTable& table) {
  if (count <= 0) return;
  if (VectorMapsOn().load(std::memory_order_relaxed))
    MapBytesVbmi(in, out, count, table);
  else
    MapBytesScalar(in, out, count, table);
}

void MapBgr(const BYTE* in, BYTE* out, int width, const ByteTable& blue, const ByteTable& green,
            const ByteTable& red) {
  if (width <= 0) return;
  if (VectorMapsOn().load(std::memory_order_relaxed))
    MapBgrVbmi(in, out, width, blue, green, red);
  else
    MapBgrScalar(in, out, width, blue, green, red);
}

}  // namespace engine
