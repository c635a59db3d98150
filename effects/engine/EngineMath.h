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
inline void MapBytes(const BYTE* in, BYTE* out, long long count, const ByteTable& table) {
  for (long long i = 0; i < count; ++i) out[i] = table[in[i]];
}

// byte + offset in integers, limited to 0 .. 255.
inline BYTE ClampAdd(int byte, int offset) { return ByteRule(byte + offset); }

}  // namespace engine
