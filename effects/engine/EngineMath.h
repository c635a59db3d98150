// Pixel arithmetic shared by the effect operations: the grey value in its
// two summation orders, per-byte lookup tables and the clamped integer add.
// The two grey orders give different bytes for some pixels (the sums round
// differently), so each operation names the order it uses.
#pragma once

#include <array>

#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

namespace engine {

// Y = (blue x 0.11 + green x 0.59) + red x 0.3, in double precision.
inline double GreyBlueFirst(int blue, int green, int red) {
  return (blue * 0.11 + green * 0.59) + red * 0.3;
}
inline double GreyBlueFirst(const BYTE* bgr) { return GreyBlueFirst(bgr[0], bgr[1], bgr[2]); }

// Y = (red x 0.3 + green x 0.59) + blue x 0.11, in double precision.
inline double GreyRedFirst(int blue, int green, int red) {
  return (red * 0.3 + green * 0.59) + blue * 0.11;
}
inline double GreyRedFirst(const BYTE* bgr) { return GreyRedFirst(bgr[0], bgr[1], bgr[2]); }

// A map from byte to byte, for operations whose output byte depends only on
// the input byte.
using ByteTable = std::array<BYTE, 256>;

template <class Map>
ByteTable MakeByteTable(Map&& map) {
  ByteTable table{};
  for (int v = 0; v < 256; ++v) table[v] = map(v);
  return table;
}

// out[i] = table[in[i]] for count bytes; in and out may be the same row.
// The table is copied to the stack first: a byte store may alias anything,
// so a table reached through a reference would be reloaded after every store.
inline void MapBytesScalar(const BYTE* in, BYTE* out, long long count, const ByteTable& table) {
  BYTE local[256];
  for (int v = 0; v < 256; ++v) local[v] = table[v];
  long long i = 0;
  for (; i + 4 <= count; i += 4) {
    const BYTE a = local[in[i]], b = local[in[i + 1]], c = local[in[i + 2]], d = local[in[i + 3]];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
  }
  for (; i < count; ++i) out[i] = local[in[i]];
}

// Maps the width pixels of a row of blue, green, red bytes by one table per
// channel (blue, green, red); in and out may be the same row.
inline void MapBgrScalar(const BYTE* in, BYTE* out, int width, const ByteTable& blue,
                         const ByteTable& green, const ByteTable& red) {
  BYTE local[3][256];
  for (int v = 0; v < 256; ++v) {
    local[0][v] = blue[v];
    local[1][v] = green[v];
    local[2][v] = red[v];
  }
  for (int x = 0; x < width; ++x, in += 3, out += 3) {
    const BYTE b = local[0][in[0]], g = local[1][in[1]], r = local[2][in[2]];
    out[0] = b;
    out[1] = g;
    out[2] = r;
  }
}

// The same two maps, 64 bytes at a time where the processor has byte
// permutes (ByteTableMap.cpp) and by the scalar loops above elsewhere; the
// bytes are the same either way.
void MapBytes(const BYTE* in, BYTE* out, long long count, const ByteTable& table);
void MapBgr(const BYTE* in, BYTE* out, int width, const ByteTable& blue, const ByteTable& green,
            const ByteTable& red);

// Turns the vector lookups on (where the processor has them) or off, and
// returns the previous setting; lets tests run the scalar path on any machine.
bool UseVectorByteMaps(bool use);

// trunc(0.01 x n) with 0.01 and the product in double, for a whole number
// n. Within +-2^24 that is n / 100 in integers (truncated toward zero): the
// product's error stays far below the 0.01 by which n / 100 misses a whole
// number when n is no multiple of 100, and a multiple gives the whole number
// exactly (a test compares the two over the whole range). Beyond it the
// double product itself.
inline int HundredthTruncated(long long n) {
  constexpr long long kExact = 1LL << 24;
  if (n > -kExact && n < kExact) return static_cast<int>(n / 100);
  const double u = 0.01 * static_cast<double>(n);
  return u >= 2147483647.0 ? 2147483647 : u <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(u);
}

// byte + offset in integers, limited to 0 .. 255.
inline BYTE ClampAdd(int byte, int offset) { return ByteRule(byte + offset); }

// An offset of -255 .. 255 split into the amount to add and the amount to
// subtract, one of them 0, so the clamped add becomes two saturating byte
// operations (which the compiler turns into vector instructions). An offset
// beyond +-255 moves every byte to the same limit as +-255.
struct SplitOffset {
  BYTE up = 0;
  BYTE down = 0;
  explicit SplitOffset(int offset) {
    if (offset > 255) offset = 255;
    if (offset < -255) offset = -255;
    up = static_cast<BYTE>(offset > 0 ? offset : 0);
    down = static_cast<BYTE>(offset < 0 ? -offset : 0);
  }
};

inline BYTE AddSaturated(BYTE v, BYTE up, BYTE down) {
  BYTE s = static_cast<BYTE>(v + up);
  s = s < up ? 255 : s;
  const BYTE d = static_cast<BYTE>(s - down);
  return d > s ? 0 : d;
}

// Runs block(in, out, first) over count bytes in blocks of 16, where in and
// out may be the same row: an in-place block reads a copy, so the block
// function can take restrict pointers and the compiler turns its fixed
// 16-byte loop into vector code. The last count mod 16 bytes go to tail.
template <class Block, class Tail>
void ForByteBlocks(const BYTE* in, BYTE* out, long long count, Block&& block, Tail&& tail) {
  long long i = 0;
  if (in == out) {
    BYTE copy[16];
    for (; i + 16 <= count; i += 16) {
      for (int j = 0; j < 16; ++j) copy[j] = in[i + j];
      block(copy, out + i, i);
    }
  } else {
    for (; i + 16 <= count; i += 16) block(in + i, out + i, i);
  }
  for (; i < count; ++i) out[i] = tail(in[i], i);
}

// out[i] = ClampAdd(in[i], up[i] - down[i]) for count bytes, where at each
// i one of up and down is 0 (SplitOffset); in and out may be the same row.
inline void AddOffsetsClamped(const BYTE* in, BYTE* out, const BYTE* up, const BYTE* down,
                              long long count) {
  ForByteBlocks(
      in, out, count,
      [up, down](const BYTE* __restrict a, BYTE* __restrict b, long long first) {
        const BYTE* __restrict u = up + first;
        const BYTE* __restrict d = down + first;
        for (int j = 0; j < 16; ++j) b[j] = AddSaturated(a[j], u[j], d[j]);
      },
      [up, down](BYTE v, long long i) { return AddSaturated(v, up[i], down[i]); });
}

// out[i] = ClampAdd(in[i], offset) for count bytes; in and out may be the
// same row.
inline void AddOffsetClamped(const BYTE* in, BYTE* out, int offset, long long count) {
  const SplitOffset k(offset);
  ForByteBlocks(
      in, out, count,
      [k](const BYTE* __restrict a, BYTE* __restrict b, long long) {
        for (int j = 0; j < 16; ++j) b[j] = AddSaturated(a[j], k.up, k.down);
      },
      [k](BYTE v, long long) { return AddSaturated(v, k.up, k.down); });
}

}  // namespace engine
