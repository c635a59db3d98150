/*
 * Runs the rank window over a region row by row into a fresh region. The painting preview clamps
 * its rank into the window, while the Japanese-paper preview sprays first and skips the rank when
 * it falls outside.
 */
#include "effects/previews/PaintingPreviews.h"

#include <algorithm>

#include "effects/engine/RankWindow.h"
#include "effects/previews/SprayPreviews.h"

namespace preview {

namespace {

Region Ranked(const Region& source, int radius, int rank) {
  Region out(source.width, source.height);
  if (source.Empty()) return out;
  engine::RankWindow window(source.bgr.data(), 3LL * source.width, source.width, source.height, radius, rank);
  for (int y = 0; y < source.height; ++y) window.Row(y, out.Row(y));
  return out;
}

}  // namespace

Region Painting(const Region& source, int radius, int rank) {
  radius = std::max(radius, 0);
  const int side = 2 * radius + 1;
  // Radius 2 gives a 5 x 5 window of 25 cells, so the rank is held to 0 .. 24.
  return Ranked(source, radius, std::clamp(rank, 0, side * side - 1));
}

Region JapanesePaper(const Region& source, int radius, int rank, int roughness) {
  const Region sprayed = Spray(source, roughness);
  radius = std::max(radius, 0);
  const int side = 2 * radius + 1;
  if (rank < 0 || rank >= side * side) return sprayed;
  return Ranked(sprayed, radius, rank);
}

}  // namespace preview
