// Random lines and random mosaics: bands `thickness` rows (or columns) thick
// cut into runs of random length (StrandBands.h), each run filled with one
// base pixel on the band's first row (column): its own first pixel, or for a
// band's first run the pixel at the band's second number, rand() % (length
// + 1). A thickness of 1 streaks every row (column); thicker bands give
// rectangles. Vertical runs start at the bottom row. Pure byte copies; one
// progress step of `thickness` per band; the bands paint on every core
// (StrandBands.h). The dialog previews run the same
// rule on their regions (ViewRules.h).
#include "effects/engine/EffectFrame.h"
#include "effects/engine/StrandBands.h"
#include "effects/engine/ViewRules.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"

namespace engine {

void RandomLines(const PixelView& v, bool horizontal, int maxRun, int thickness, Rows rows) {
  // A maximum run below 2 draws only empty runs, so the walk would never
  // advance, and a thickness below 1 never leaves the first band: both are
  // raised to their smallest working value.
  const int maxLength = maxRun < 2 ? 2 : maxRun;
  const int bandThickness = thickness < 1 ? 1 : thickness;
  crt::srand(0);
  const StrandGeometry g(v, horizontal);
  WalkStrandBands(
      g, maxLength, bandThickness, rows, [](int len) { return len + 1; },
      [&](const Strand& st) {
        const BYTE* colour = v.source + g.Offset(st.source, st.bandStart);
        const BYTE b = colour[0], gr = colour[1], r = colour[2];
        ForStrandPixels(g, st, [&](int a, int across) {
          BYTE* out = v.target + g.Offset(a, across);
          out[0] = b;
          out[1] = gr;
          out[2] = r;
        });
      });
}

}  // namespace engine

void CQvImage::RandomLinesHorizontal(int maxRun, int bandHeight) {
  if (engine::BeginEffect(*this))
    engine::RandomLines(engine::LayerView(*this), true, maxRun, bandHeight, engine::Rows::Framed);
}

void CQvImage::RandomLinesVertical(int maxRun, int bandWidth) {
  if (engine::BeginEffect(*this))
    engine::RandomLines(engine::LayerView(*this), false, maxRun, bandWidth, engine::Rows::Framed);
}
