/*
 * Builds the roll and rotate previews from a picture already scaled to its frame. Each roll asks
 * the engine's roll core for a list of places along one axis, each with a source index and a
 * shade, and shades that column or row into place. The output's length along that axis is the
 * number of places. Each rotation maps places through CardTurn, paints its margins with the
 * background colour, and adds to the rest a gain that varies linearly with the distance of the
 * source from the centre.
 */
#include "effects/previews/RollPreviews.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/engine/RollCore.h"

namespace preview {

namespace {

// The places of a roll of the scaled length, or none.
std::vector<engine::RollPlace> ScaledPlaces(int scaledLength, float scale, int fullLength, int shift, int angle) {
  const int radius = engine::RollRadius(scaledLength);
  // No places when the length is empty, the radius is under 1, or the scale is not positive (a NaN
  // scale fails the test too). The callers then answer an empty Region.
  if (scaledLength <= 0 || radius < 1 || !(scale > 0.0f)) return {};
  // The turn is taken at full size and then scaled in float and truncated. By the header's
  // formula, angle 90 with L = 400 gives 100, and s = 0.25 gives 25.
  const int turn = static_cast<int>(scale * static_cast<float>(engine::RollTurn(angle, fullLength)));
  return engine::RollPlaces(scaledLength, radius, engine::RollShading(shift, fullLength), turn, scale);
}

// Where place c of a card turn over `length` places takes its source, and
// its margin; the source is held inside the picture, which it always is
// for angles short of 90 degrees.
struct CardTurn {
  int d;
  int margin;
  double cosine;
  double sine;
  int length;
  // With length 100 and angle 60: d = 50 and cos = 0.5, so margin = 50 - 25 = 25. Places 0 .. 24
  // and 75 .. 99 are background.
  CardTurn(int length, int angle) : d(length / 2), length(length) {
    const double theta = angle * engine::kRollPi / 180;
    cosine = std::cos(theta);
    sine = std::sin(theta);
    margin = d - static_cast<int>(d * cosine);
  }
  bool InMargin(int c) const { return c < margin || c >= length - margin; }
  int Source(int c) const {
    int u = d;
    // With d = 50 and cos = 0.5, place 30 takes source 50 - 20 / 0.5 = 10. Place d takes d itself.
    // The clamp holds u inside 0 .. length - 1.
    if (c < d) u = static_cast<int>(d - (d - c) / cosine);
    if (c > d) u = static_cast<int>(d + (c - d) / cosine);
    return std::clamp(u, 0, length - 1);
  }
};

BYTE Lit(BYTE v, double gain) {
  // The gain is added in double, limited to 0 .. 255, then truncated. 10 with gain -0.5 gives 9.
  double x = v + gain;
  if (x > 255) x = 255;
  if (x < 0) x = 0;
  return static_cast<BYTE>(x);
}

// COLORREF holds red in its low byte, while region pixels are stored blue first.
void PutColour(BYTE* p, COLORREF colour) {
  p[0] = GetBValue(colour);
  p[1] = GetGValue(colour);
  p[2] = GetRValue(colour);
}

}  // namespace

Region RollHorizontal(const Region& scaled, float scale, int fullWidth, int shift, int angle) {
  const std::vector<engine::RollPlace> places = ScaledPlaces(scaled.width, scale, fullWidth, shift, angle);
  if (places.empty() || scaled.height <= 0) return Region();
  // One output column per place, all rows kept.
  Region out(static_cast<int>(places.size()), scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    const BYTE* in = scaled.Row(y);
    BYTE* q = out.Row(y);
    for (const engine::RollPlace& place : places) {
      // Each output pixel reads column place.source of the same row and shades all three channels
      // alike.
      const BYTE* p = in + place.source * 3;
      q[0] = engine::RollShaded(p[0], place.shade);
      q[1] = engine::RollShaded(p[1], place.shade);
      q[2] = engine::RollShaded(p[2], place.shade);
      q += 3;
    }
  }
  return out;
}

Region RollVertical(const Region& scaled, float scale, int fullHeight, int shift, int angle) {
  const std::vector<engine::RollPlace> places = ScaledPlaces(scaled.height, scale, fullHeight, shift, angle);
  if (places.empty() || scaled.width <= 0) return Region();
  Region out(scaled.width, static_cast<int>(places.size()));
  for (int j = 0; j < out.height; ++j) {
    // Vertically, a whole source row is taken per place and shaded uniformly.
    const BYTE* in = scaled.Row(places[j].source);
    BYTE* q = out.Row(j);
    for (int i = 0; i < scaled.width * 3; ++i) q[i] = engine::RollShaded(in[i], places[j].shade);
  }
  return out;
}

Region RotateHorizontal(const Region& scaled, int shade, int angle, COLORREF background) {
  if (scaled.Empty()) return Region();
  const CardTurn turn(scaled.width, angle);
  // Shade 50 on width 100 gives k = 5. For a positive angle, columns whose source lies left of the
  // centre brighten and those right of it darken.
  const double k = (10.0 * shade) / scaled.width;
  // Per column: its source and the levels it gains.
  std::vector<int> source(static_cast<size_t>(scaled.width));
  std::vector<double> gain(source.size());
  for (int c = 0; c < scaled.width; ++c) {
    source[c] = turn.Source(c);
    gain[c] = (turn.d - source[c]) * turn.sine * k;
  }
  Region out(scaled.width, scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    const BYTE* in = scaled.Row(y);
    for (int c = 0; c < scaled.width; ++c) {
      BYTE* q = out.At(c, y);
      if (turn.InMargin(c)) {
        PutColour(q, background);
        continue;
      }
      const BYTE* p = in + source[c] * 3;
      for (int i = 0; i < 3; ++i) q[i] = Lit(p[i], gain[c]);
    }
  }
  return out;
}

Region RotateVertical(const Region& scaled, int shade, int angle, COLORREF background) {
  if (scaled.Empty()) return Region();
  const CardTurn turn(scaled.height, angle);
  // The negative sign darkens rows above the centre for a positive angle, which is the opposite of
  // the horizontal case.
  const double k = (-10.0 * shade) / scaled.height;
  Region out(scaled.width, scaled.height);
  for (int c = 0; c < scaled.height; ++c) {
    BYTE* q = out.Row(c);
    // A margin row is background across its whole width.
    if (turn.InMargin(c)) {
      for (int x = 0; x < scaled.width; ++x) PutColour(q + 3 * x, background);
      continue;
    }
    const int u = turn.Source(c);
    const double gain = (turn.d - u) * turn.sine * k;
    const BYTE* p = scaled.Row(u);
    for (int i = 0; i < scaled.width * 3; ++i) q[i] = Lit(p[i], gain);
  }
  return out;
}

}  // namespace preview
