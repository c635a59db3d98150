// Rolling the picture around a cylinder and showing its front half.
//
// The rolled dimension L (width for RollHorizontal, height for RollVertical)
// becomes twice the radius r = trunc(L / 2pi), with pi = 3.14159265358979 and
// 2pi = pi + pi. Output column (or display row from the top) j sits at angle
// a = arccos(1 - j / r); it shows source (trunc(a L / 2pi + 0.5) + turn) mod L
// and loses depth x shading levels, depth = r - r sin(a), in double precision,
// each byte truncated then clamped to 0 .. 255. One row frame per output row.
// An image too small for a radius of 1 is left unchanged.
#include <cmath>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/SizeChange.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = kPi + kPi;

struct RollPlace {
  int source;    // source column (horizontal) or source display row (vertical)
  double shade;  // depth x shading
};

// Where each of the 2r output places takes its pixel from.
std::vector<RollPlace> RollPlaces(int length, int radius, double shading, int turn) {
  std::vector<RollPlace> places(static_cast<std::size_t>(2 * radius));
  for (int j = 0; j < 2 * radius; ++j) {
    const double a = std::acos(1 - static_cast<double>(j) / radius);
    const double depth = radius - radius * std::sin(a);
    const long long around = static_cast<long long>(a * length / kTwoPi + 0.5) + turn;
    // A turn is 0 or more; the wrap also keeps a negative one inside.
    places[j] = {static_cast<int>((around % length + length) % length), depth * shading};
  }
  return places;
}

// trunc(v - shade) clamped to 0 .. 255; the byte rule gives the same byte
// without converting values that do not fit an int.
inline BYTE Shaded(BYTE v, double shade) { return ByteRule(v - shade); }

inline int RollRadius(int length) { return static_cast<int>(length / kTwoPi); }

}  // namespace

void CQvImage::RollHorizontal(double shading, int turn) {
  if (!basePixels) return;
  const int oldWidth = width;
  const int radius = RollRadius(oldWidth);
  if (radius < 1) return;
  const std::vector<RollPlace> places = RollPlaces(oldWidth, radius, shading, turn);
  const long long inStride = Stride();
  BYTE* layer = engine::AllocSizedLayer(2 * radius, height);
  if (!layer) return;
  engine::InstallSizedLayer(*this, layer, 2 * radius, height);
  engine::RunRows(*this, [&](int y) {
    const BYTE* in = basePixels + y * inStride;
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (const RollPlace& place : places) {
      const BYTE* p = in + place.source * 3LL;
      out[0] = Shaded(p[0], place.shade);
      out[1] = Shaded(p[1], place.shade);
      out[2] = Shaded(p[2], place.shade);
      out += 3;
    }
  });
  engine::FinishSizeChange(*this);
}

void CQvImage::RollVertical(double shading, int turn) {
  if (!basePixels) return;
  const int oldHeight = height;
  const int radius = RollRadius(oldHeight);
  if (radius < 1) return;
  const std::vector<RollPlace> places = RollPlaces(oldHeight, radius, shading, turn);
  const long long stride = Stride();
  BYTE* layer = engine::AllocSizedLayer(width, 2 * radius);
  if (!layer) return;
  engine::InstallSizedLayer(*this, layer, width, 2 * radius);
  engine::RunRows(*this, [&](int y) {
    // Stored row y is display row 2r - 1 - y; its source display row d is
    // stored row H - 1 - d.
    const RollPlace& place = places[2 * radius - 1 - y];
    const BYTE* in = basePixels + (oldHeight - 1 - place.source) * stride;
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (long long i = 0; i < width * 3LL; ++i) out[i] = Shaded(in[i], place.shade);
  });
  engine::FinishSizeChange(*this);
}
