// The hue gradations as cores over a pair of planes (PixelView.h), shared by the
// engine operations and the hue gradation dialog's preview. The planes' rows
// run upward (the engine hands its layers, a preview its region flipped), and
// their pixel (k, j) is picture pixel (x0 + k, y0 + j), so a preview of a
// region computes each pixel with the picture's own coordinates. The centre
// of the concentric and rotation shapes is an argument: the engine passes
// the picture's (W / 2, H / 2), the preview its own centre row.
#pragma once

#include "effects/engine/HueKernels.h"
#include "effects/engine/PixelView.h"

namespace hue {

enum class Gradation { Horizontal, Vertical, LeftDiagonal, RightDiagonal, Concentric, Rotation };

// Where the planes lie in the picture and the gradation's parameters.
struct GradationPlace {
  int interval;
  int baseHue;
  int x0;  // picture column of the planes' column 0
  int y0;  // stored picture row of the planes' row 0
  int cx;  // centre of the concentric and rotation shapes
  int cy;
};

// Hue of picture pixel (x, y), y the stored row.
template <Gradation kShape>
inline int GradationHue(const GradationPlace& g, int x, int y) {
  if constexpr (kShape == Gradation::Horizontal) return PositionHue(y, g.interval, g.baseHue);
  if constexpr (kShape == Gradation::Vertical) return PositionHue(x, g.interval, g.baseHue);
  if constexpr (kShape == Gradation::LeftDiagonal) return PositionHue(x + y, g.interval, g.baseHue);
  if constexpr (kShape == Gradation::RightDiagonal) return PositionHue(x - y, g.interval, g.baseHue);
  if constexpr (kShape == Gradation::Concentric) {
    const int dx = g.cx - x;
    const int dy = g.cy - y;
    const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return PositionHue(d, g.interval, g.baseHue);
  }
  if constexpr (kShape == Gradation::Rotation) return RotationHue(g.interval, g.baseHue, g.cx - x, g.cy - y);
  return g.baseHue;
}

// A table of the hues the gradation gives on a width x height block of the
// planes (hues outside it are computed on the spot, so it only saves time).
AngleTable GradationAngles(Gradation shape, const GradationPlace& g, int width, int height);

// Row j of the planes.
template <Gradation kShape>
inline void GradationRow(const engine::PixelView& p, const AngleTable& angles, const GradationPlace& g, int j) {
  const BYTE* in = p.SourceRow(j);
  BYTE* out = p.TargetRow(j);
  const int y = g.y0 + j;
  for (int k = 0; k < p.width; ++k) ReplaceHue(in + 3 * k, angles(GradationHue<kShape>(g, g.x0 + k, y)), out + 3 * k);
}

// Every row of the planes, bare (a preview).
void GradationPlanes(const engine::PixelView& p, Gradation shape, const GradationPlace& g);

// The hexagonal rotation on the lattice laid over the planes from their row
// 0 and column 0; pixels outside every processed cell keep the target's
// bytes. A side below 2 does nothing.
void HexRotation(const engine::PixelView& p, int side, int interval, int baseHue, engine::Rows rows);

}  // namespace hue
