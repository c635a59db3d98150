// The point-set file (.pts): the polygon's points and their colours,
// little-endian, one field after the other: "KWOT", the count n (int32), n
// pairs x, y (int32, image pixels, y downwards), then n red, n green and n
// blue bytes; 8 + 11 n bytes in all.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Types.h"

struct PointSet {
  std::vector<CPoint> points;
  std::vector<BYTE> red, green, blue;
};

// Coordinates a point-set file may hold: far beyond any picture, small
// enough that every point computation stays exact in 32 bits.
inline constexpr int kPointSetCoordinateLimit = 1000000;

std::vector<BYTE> EncodePointSet(const PointSet& set);
// Checks the whole file (magic, count against the length, coordinates)
// before filling `set`; false, with `set` untouched, when anything is wrong.
bool DecodePointSet(const std::vector<BYTE>& bytes, PointSet& set);
