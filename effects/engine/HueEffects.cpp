// The single-hue filter and the hue gradations: every pixel keeps its
// luminance and colour strength and takes a hue that is constant or depends
// on its position (row, column, diagonal, distance or angle around the
// centre, angle around the centre of its hexagonal cell).
//
// Input basePixels, output pixels, one row frame per stored row, bottom row
// first; the hexagonal rotation takes one frame per band of cells. Hues are
// whole degrees, truncated toward zero before the angle is formed; sines and
// cosines come from a table of those whole hues (HueKernels.h).
#include <cmath>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/HexLattice.h"
#include "effects/engine/HueCores.h"

namespace {

using hue::Gradation;

// Table of the hues a position gradation can produce for positions lo .. hi.
hue::AngleTable PositionAngles(int lo, int hi, int interval, int baseHue) {
  const int a = hue::PositionHue(lo, interval, baseHue);
  const int b = hue::PositionHue(hi, interval, baseHue);
  return hue::AngleTable(std::min(a, b), std::max(a, b));
}

// Table of the hues of a rotation gradation (the angle lies in (-360, 360]).
hue::AngleTable RotationAngles(int interval, int baseHue) {
  const long long spread = 36LL * std::abs(static_cast<long long>(interval)) + 2;
  return hue::AngleTable(static_cast<int>(baseHue - spread), static_cast<int>(baseHue + spread));
}

template <Gradation kShape>
void RunGradation(CQvImage& img, int interval, int baseHue) {
  if (!engine::BeginEffect(img)) return;
  const hue::GradationPlace g{interval, baseHue, 0, 0, img.width / 2, img.height / 2};
  const engine::PixelView planes = engine::LayerView(img);
  const hue::AngleTable angles = hue::GradationAngles(kShape, g, img.width, img.height);
  engine::RunRowsInParallel(img, [&](int y, int) { hue::GradationRow<kShape>(planes, angles, g, y); });
}

template <Gradation kShape>
void BarePlanes(const engine::PixelView& p, const hue::GradationPlace& g) {
  const hue::AngleTable angles = hue::GradationAngles(kShape, g, p.width, p.height);
  for (int j = 0; j < p.height; ++j) hue::GradationRow<kShape>(p, angles, g, j);
}

}  // namespace

hue::AngleTable hue::GradationAngles(Gradation shape, const GradationPlace& g, int width, int height) {
  const int x1 = g.x0 + std::max(width, 1) - 1;
  const int y1 = g.y0 + std::max(height, 1) - 1;
  switch (shape) {
    case Gradation::Horizontal:
      return PositionAngles(g.y0, y1, g.interval, g.baseHue);
    case Gradation::Vertical:
      return PositionAngles(g.x0, x1, g.interval, g.baseHue);
    case Gradation::LeftDiagonal:
      return PositionAngles(g.x0 + g.y0, x1 + y1, g.interval, g.baseHue);
    case Gradation::RightDiagonal:
      return PositionAngles(g.x0 - y1, x1 - g.y0, g.interval, g.baseHue);
    case Gradation::Concentric: {
      double farthest = 0.0;
      for (int x : {g.x0, x1})
        for (int y : {g.y0, y1}) {
          const double dx = g.cx - x, dy = g.cy - y;
          farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
        }
      return PositionAngles(0, static_cast<int>(farthest) + 1, g.interval, g.baseHue);
    }
    case Gradation::Rotation:
      return RotationAngles(g.interval, g.baseHue);
  }
  return AngleTable(0, -1);
}

void hue::GradationPlanes(const engine::PixelView& p, Gradation shape, const GradationPlace& g) {
  switch (shape) {
    case Gradation::Horizontal:
      return BarePlanes<Gradation::Horizontal>(p, g);
    case Gradation::Vertical:
      return BarePlanes<Gradation::Vertical>(p, g);
    case Gradation::LeftDiagonal:
      return BarePlanes<Gradation::LeftDiagonal>(p, g);
    case Gradation::RightDiagonal:
      return BarePlanes<Gradation::RightDiagonal>(p, g);
    case Gradation::Concentric:
      return BarePlanes<Gradation::Concentric>(p, g);
    case Gradation::Rotation:
      return BarePlanes<Gradation::Rotation>(p, g);
  }
}

void CQvImage::SingleHueFilter(short hueValue) {
  if (!engine::BeginEffect(*this)) return;
  const hue::Angle angle = hue::HueAngle(hueValue);
  const long long stride = Stride();
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* in = basePixels + y * stride;
    BYTE* out = pixels + y * stride;
    for (int x = 0; x < width; ++x) hue::ReplaceHue(in + x * 3, angle, out + x * 3);
  });
}

void CQvImage::HueGradationHorizontal(int interval, int baseHue) {
  RunGradation<Gradation::Horizontal>(*this, interval, baseHue);
}

void CQvImage::HueGradationVertical(int interval, int baseHue) {
  RunGradation<Gradation::Vertical>(*this, interval, baseHue);
}

void CQvImage::HueGradationLeftDiagonal(int interval, int baseHue) {
  RunGradation<Gradation::LeftDiagonal>(*this, interval, baseHue);
}

void CQvImage::HueGradationRightDiagonal(int interval, int baseHue) {
  RunGradation<Gradation::RightDiagonal>(*this, interval, baseHue);
}

void CQvImage::HueGradationConcentric(int interval, int baseHue) {
  RunGradation<Gradation::Concentric>(*this, interval, baseHue);
}

void CQvImage::HueGradationRotation(int interval, int baseHue) {
  RunGradation<Gradation::Rotation>(*this, interval, baseHue);
}

int CQvImage::HexCellHue(int interval, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                         int centreY, int x, int y) {
  BYTE out[3];
  hue::ReplaceHue(blue, green, red, hue::HueAngle(hue::RotationHue(interval, baseHue, centreX - x, centreY - y)),
                  out);
  return out[2] + out[1] * 256 + out[0] * 65536;
}

// Each hexagonal cell shows the rotation gradation around its own centre (the
// lattice's right point of the cell's anchor). The lattice carries one column
// more than the cells strictly reaching the right edge would need, so the
// strip along the right edge is covered too; no other pixel changes by it.
// Cells are clipped to the planes and to the bounding box of their corners.
// A pixel's hue depends only on its offset from the centre, and all cells
// have about the same extent, so hues are kept per offset and the arc tangent
// is evaluated once per offset rather than once per pixel. The cells of a
// band are computed on every core (HexLattice::ForEachCellInParallel).
void hue::HexRotation(const engine::PixelView& p, int side, int interval, int baseHue, engine::Rows rows) {
  // A side below 2 would give a zero row step and an endless lattice.
  if (side < 2) return;
  const engine::HexLattice lattice(side, p.width, p.height);
  const AngleTable angles = RotationAngles(interval, baseHue);
  const int reachX = 2 * side + 2;
  const int reachY = 2 * lattice.Step() + side + 2;
  const int spanX = 2 * reachX + 1;
  const int spanY = 2 * reachY + 1;
  // Hues of the offsets a cell can reach, worked out before the cells run
  // side by side; an offset outside is computed on the spot.
  std::vector<int> offsetHues(static_cast<std::size_t>(spanX) * spanY);
  RowPool::Shared().ForEach(0, spanY, [&](int row, int) {
    int* hues = offsetHues.data() + static_cast<std::size_t>(row) * spanX;
    for (int dx = -reachX; dx <= reachX; ++dx) hues[dx + reachX] = RotationHue(interval, baseHue, dx, row - reachY);
  });
  auto hueAt = [&](int dx, int dy) {
    if (dx < -reachX || dx > reachX || dy < -reachY || dy > reachY) return RotationHue(interval, baseHue, dx, dy);
    return offsetHues[static_cast<std::size_t>(dy + reachY) * spanX + (dx + reachX)];
  };
  std::vector<CRgn> regions(static_cast<std::size_t>(engine::Slots()));
  lattice.ForEachCellInParallel(
      [&](int r, int j, int slot) {
        const CPoint centre = lattice.Rt(r, j);
        const int top = lattice.T(r + 2, j).y;
        const CRect clip(std::max(0, lattice.Lf(r, j).x), std::max(0, lattice.T(r, j).y),
                         std::min(p.width, lattice.Rt(r, j + 1).x + 1), std::min(p.height, top + 1));
        engine::ForEachCellSpan(regions[static_cast<std::size_t>(slot)], lattice.Cell(r, j), clip,
                                [&](int y, int x0, int x1) {
                                  const BYTE* in = p.SourceRow(y);
                                  BYTE* out = p.TargetRow(y);
                                  const int dy = centre.y - y;
                                  for (int x = x0; x < x1; ++x)
                                    ReplaceHue(in + x * 3, angles(hueAt(centre.x - x, dy)), out + x * 3);
                                });
      },
      rows);
}

void CQvImage::HueGradationHexRotation(int side, int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  hue::HexRotation(engine::LayerView(*this), side, interval, baseHue, engine::Rows::Framed);
}
