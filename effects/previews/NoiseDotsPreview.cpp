/*
 * Paints noise dots on a fixed grid, or wherever a generator seeded with 0 yields a multiple of
 * the coarseness; each dot is a square clipped at the region's right and bottom edges.
 */
#include "effects/previews/NoiseDotsPreview.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace preview {

namespace {

void Dot(Region& region, int x, int y, int size, const BYTE bgr[3]) {
  const int x1 = std::min(region.width, x + size), y1 = std::min(region.height, y + size);
  for (int v = y; v < y1; ++v)
    for (int u = x; u < x1; ++u) std::copy(bgr, bgr + 3, region.At(u, v));
}

}  // namespace

void PaintNoiseDots(Region& region, BYTE red, BYTE green, BYTE blue, int size, int coarseness,
                    bool random) {
  const BYTE bgr[3] = {blue, green, red};
  if (!random) {
    if (size < 1 || coarseness < 1) return;
    for (int y = 0; y < region.height; y += coarseness)
      for (int x = 0; x < region.width; x += coarseness) Dot(region, x, y, size, bgr);
    return;
  }
  crt::srand(0);
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x) {
      // A number is drawn for every pixel even when nothing is painted, and the coarseness is
      // tested before the modulo so a zero never divides.
      const int r = crt::rand();
      if (size >= 1 && coarseness >= 1 && r % coarseness == 0) Dot(region, x, y, size, bgr);
    }
}

}  // namespace preview
