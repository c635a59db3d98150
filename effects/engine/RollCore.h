// The arithmetic of the roll shared by the operations, the roll commands and
// the roll dialog's preview of the whole picture scaled to fit.
//
// The rolled length L (width or height) becomes twice the radius
// r = trunc(L / 2pi), pi = 3.14159265358979 and 2pi = pi + pi. Place j of
// the 2r output places sits at angle a = arccos(1 - j / r) on the cylinder,
// shows source (trunc(a L / 2pi + 0.5) + turn) mod L and loses
// (depth / depthScale) x shading levels, depth = r - r sin(a), in double
// precision. The operations take depthScale 1; the preview, working on the
// picture at scale s, divides the depth by s so its shade matches the
// full-size result.
#pragma once

#include <vector>

#include "platform/core/ByteRule.h"

namespace engine {

constexpr double kRollPi = 3.14159265358979;

// trunc(length / 2pi): half the rolled length.
inline int RollRadius(int length) { return static_cast<int>(length / (kRollPi + kRollPi)); }

// The command's arguments from the dialog's sliders, L being the rolled
// length: shading = (-shift / L) x 30 and turn = trunc(angle x L / 360),
// both in double precision.
inline double RollShading(int shift, int length) { return (-static_cast<double>(shift) / length) * 30.0; }
inline int RollTurn(int angle, int length) {
  return static_cast<int>(static_cast<double>(angle) * length * 0.002777777777777778);
}

struct RollPlace {
  int source;    // source column, or source display row (rows from the top)
  double shade;  // levels taken off every channel
};

// Where each of the 2 x radius output places takes its pixel from; empty
// when radius is below 1.
std::vector<RollPlace> RollPlaces(int length, int radius, double shading, int turn, double depthScale = 1.0);

// trunc(v - shade) clamped to 0 .. 255.
inline BYTE RollShaded(BYTE v, double shade) { return ByteRule(v - shade); }

}  // namespace engine
