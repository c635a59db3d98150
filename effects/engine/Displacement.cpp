// Displacement effects: every pixel of pixels is copied, all three bytes
// together, from a displaced position of basePixels. Spray scatters within a
// square at random, CutGlass follows a sine of the row and column index,
// BlockGlass displaces at random by an amount that grows across each block.
// A displacement (ox, oy) that leaves the picture is reflected through the
// pixel: candidates (x+ox, y+oy), (x+ox, y-oy), (x-ox, y+oy), (x-ox, y-oy),
// first inside wins; with none inside the pixel is left as it was. Rows count
// from the bottom; one progress step per row; random ones seed with 0 and
// run their rows on every core, each from its own generator state jumped
// ahead (SprayDraws.h). The
// dialog previews run the same rules on their regions (ViewRules.h).
#include <cmath>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/SprayDraws.h"
#include "effects/engine/ViewRules.h"
#include "model/image/CQvImage.h"

namespace engine {

void Spray(const PixelView& v, int spread, Rows rows) {
  const SprayDraw draw(spread);
  SprayRows(v, rows, 2, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    // The vertical offset is drawn first.
    const int oy = draw(generator);
    const int ox = draw(generator);
    CopyCandidate(v, x, y, ox, oy, out);
  });
}

void CutGlass(const PixelView& v, int amplitude, Rows rows) {
  const double a = amplitude;
  std::vector<int> columnShift(static_cast<std::size_t>(v.width));
  for (int x = 0; x < v.width; ++x) columnShift[x] = static_cast<int>(a * std::sin(static_cast<double>(x)));
  crt::srand(0);
  for (int y = 0; y < v.height; ++y) {
    const OptionalRowFrame frame(rows);
    const int oy = static_cast<int>(a * std::sin(static_cast<double>(y)));
    BYTE* out = v.TargetRow(y);
    for (int x = 0; x < v.width; ++x, out += 3) CopyCandidate(v, x, y, columnShift[x], oy, out);
  }
}

void BlockGlass(const PixelView& v, int size, Rows rows) {
  // A size below 1 would divide by zero; it moves nothing, like size 1.
  const int b = size < 1 ? 1 : size;
  SprayRows(v, rows, 2, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int m = generator() % ((y + 1) % b + 1);
    const int t = generator() % ((x + 1) % b + 1);
    CopyCandidate(v, x, y, t - t / 2, m - m / 2, out);
  });
}

}  // namespace engine

void CQvImage::Spray(int spread) {
  if (engine::BeginEffect(*this)) engine::Spray(engine::LayerView(*this), spread, engine::Rows::Framed);
}

void CQvImage::CutGlass(int amplitude) {
  if (engine::BeginEffect(*this))
    engine::CutGlass(engine::LayerView(*this), amplitude, engine::Rows::Framed);
}

void CQvImage::BlockGlass(int size) {
  if (engine::BeginEffect(*this)) engine::BlockGlass(engine::LayerView(*this), size, engine::Rows::Framed);
}
