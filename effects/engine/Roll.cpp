// Rolling the picture around a cylinder and showing its front half.
//
// The rolled dimension L (width for RollHorizontal, height for RollVertical)
// becomes twice the radius r = trunc(L / 2pi); output column (or display row
// from the top) j takes its place from effects/engine/RollCore.h, each byte
// truncated then clamped to 0 .. 255. One row frame per output row.
// An image too small for a radius of 1 is left unchanged.
#include <cmath>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/RollCore.h"
#include "effects/engine/SizeChange.h"

namespace engine {

std::vector<RollPlace> RollPlaces(int length, int radius, double shading, int turn, double depthScale) {
  std::vector<RollPlace> places(static_cast<std::size_t>(radius > 0 ? 2 * radius : 0));
  for (int j = 0; j < 2 * radius; ++j) {
    const double a = std::acos(1 - static_cast<double>(j) / radius);
    const double depth = radius - radius * std::sin(a);
    const long long around = static_cast<long long>(a * length / (kRollPi + kRollPi) + 0.5) + turn;
    // A turn is 0 or more; the wrap also keeps a negative one inside.
    places[j] = {static_cast<int>((around % length + length) % length), depth / depthScale * shading};
  }
  return places;
}

}  // namespace engine

void CQvImage::RollHorizontal(double shading, int turn) {
  if (!basePixels) return;
  const int oldWidth = width;
  const int radius = engine::RollRadius(oldWidth);
  if (radius < 1) return;
  const std::vector<engine::RollPlace> places = engine::RollPlaces(oldWidth, radius, shading, turn);
  const long long inStride = Stride();
  BYTE* layer = engine::AllocSizedLayer(2 * radius, height);
  if (!layer) return;
  engine::InstallSizedLayer(*this, layer, 2 * radius, height);
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* in = basePixels + y * inStride;
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (const engine::RollPlace& place : places) {
      const BYTE* p = in + place.source * 3LL;
      out[0] = engine::RollShaded(p[0], place.shade);
      out[1] = engine::RollShaded(p[1], place.shade);
      out[2] = engine::RollShaded(p[2], place.shade);
      out += 3;
    }
  });
  engine::FinishSizeChange(*this);
}

void CQvImage::RollVertical(double shading, int turn) {
  if (!basePixels) return;
  const int oldHeight = height;
  const int radius = engine::RollRadius(oldHeight);
  if (radius < 1) return;
  const std::vector<engine::RollPlace> places = engine::RollPlaces(oldHeight, radius, shading, turn);
  const long long stride = Stride();
  BYTE* layer = engine::AllocSizedLayer(width, 2 * radius);
  if (!layer) return;
  engine::InstallSizedLayer(*this, layer, width, 2 * radius);
  engine::RunRowsInParallel(*this, [&](int y, int) {
    // Stored row y is display row 2r - 1 - y; its source display row d is
    // stored row H - 1 - d.
    const engine::RollPlace& place = places[2 * radius - 1 - y];
    const BYTE* in = basePixels + (oldHeight - 1 - place.source) * stride;
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (long long i = 0; i < width * 3LL; ++i) out[i] = engine::RollShaded(in[i], place.shade);
  });
  engine::FinishSizeChange(*this);
}
