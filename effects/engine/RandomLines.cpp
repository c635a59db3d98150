// Random lines and random mosaics: bands `thickness` rows (or columns) thick
// cut into runs of random length (StrandBands.h), each run filled with one
// base pixel on the band's first row (column): its own first pixel, or for a
// band's first run the pixel at the band's second number, rand() % (length
// + 1). A thickness of 1 streaks every row (column); thicker bands give
// rectangles. Vertical runs start at the bottom row. Pure byte copies; one
// progress step of `thickness` per band.
#include "effects/engine/EffectFrame.h"
#include "effects/engine/StrandBands.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"

namespace {

void RandomLines(CQvImage& img, bool horizontal, int maxRun, int thickness) {
  if (!engine::BeginEffect(img)) return;
  // A maximum run below 2 draws only empty runs, so the walk would never
  // advance, and a thickness below 1 never leaves the first band: both are
  // raised to their smallest working value.
  const int maxLength = maxRun < 2 ? 2 : maxRun;
  const int bandThickness = thickness < 1 ? 1 : thickness;
  crt::srand(0);
  const engine::StrandGeometry g(img, horizontal);
  engine::WalkStrandBands(
      g, maxLength, bandThickness, [](int len) { return len + 1; },
      [&](const engine::Strand& st) {
        const BYTE* colour = img.basePixels + g.Offset(st.source, st.bandStart);
        const BYTE b = colour[0], gr = colour[1], r = colour[2];
        engine::ForStrandPixels(g, st, [&](int a, int across) {
          BYTE* out = img.pixels + g.Offset(a, across);
          out[0] = b;
          out[1] = gr;
          out[2] = r;
        });
      });
}

}  // namespace

void CQvImage::RandomLinesHorizontal(int maxRun, int bandHeight) {
  RandomLines(*this, true, maxRun, bandHeight);
}

void CQvImage::RandomLinesVertical(int maxRun, int bandWidth) {
  RandomLines(*this, false, maxRun, bandWidth);
}
