// Hexagon patterns: PatternDisc, PatternSphere and PatternRaised paint a disc
// of radius spacing x ratio around the centre of every hexagon of the
// triangle lattice (HexLattice.h, visited in its order with one row frame
// per lattice row, stepping the lattice's pitch). Disc and sphere take the
// integer mean of basePixels over the hexagon and paint the background colour
// outside the disc; the sphere darkens by trunc(shade x distance to the light
// point); the raised pattern darkens pixels in place and reads pixels, not
// basePixels. Distances are square roots of 32-bit integer sums in double
// precision; channel values are 32-bit sums clamped to 0 .. 255. A hexagon
// with no pixel in the image is skipped. The hexagons of a lattice row are
// computed on every core (HexLattice::ForEachCellInParallel).
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/PatternCores.h"
#include "effects/engine/PolygonTiles.h"

namespace {

using engine::PixelView;

// For every hexagon: builds its region and clip, then calls
// hexagon(region, clip, corners) unless the hexagon has no pixel in the
// planes.
template <class HexagonFn>
void ForEachHexagon(const PixelView& planes, int spacing, engine::Rows rows, HexagonFn&& hexagon) {
  // A spacing below 2 gives a zero pitch: no lattice rows can be counted.
  if (spacing < 2) return;
  const engine::HexLattice lat(spacing, planes.width, planes.height);
  std::vector<CRgn> regions(static_cast<std::size_t>(engine::Slots()));
  lat.ForEachCellInParallel(
      [&](int r, int i, int slot) {
        const CRect clip =
            engine::TileClip(planes, lat.Lf(r, i).x, lat.T(r, i).y, lat.Rt(r, i + 1).x, lat.T(r + 2, i).y);
        if (clip.IsRectEmpty()) return;
        const std::array<CPoint, 6> v = lat.Cell(r, i);
        CRgn& region = regions[static_cast<std::size_t>(slot)];
        region.CreatePolygonRgn(v.data(), 6, ALTERNATE);
        hexagon(region, clip, v);
      },
      rows);
}

// Calls pixel(p, x, y) for the hexagon's target pixels in clip.
template <class PixelFn>
void ForEachMember(const PixelView& planes, const CRgn& region, const CRect& clip, PixelFn&& pixel) {
  region.ForEachSpanIn(clip, [&](int y, int x0, int x1) {
    BYTE* p = planes.TargetRow(y) + x0 * 3;
    for (int x = x0; x < x1; ++x, p += 3) pixel(p, x, y);
  });
}

}  // namespace

namespace engine {

void PatternDiscCells(const PixelView& planes, int size, double ratio, PatternBackground back, Rows rows) {
  const double t = size * ratio;
  ForEachHexagon(planes, size, rows, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const TileSums s = SumTile(planes, region, clip);
    if (s.count == 0) return;
    const BYTE mean[3] = {static_cast<BYTE>(s.Mean(0)), static_cast<BYTE>(s.Mean(1)), static_cast<BYTE>(s.Mean(2))};
    const CPoint c = CellCentre(v);
    ForEachMember(planes, region, clip, [&](BYTE* p, int x, int y) {
      const bool inside = CellDistance(c.x - x, c.y - y) < t;
      p[0] = inside ? mean[0] : back.blue;
      p[1] = inside ? mean[1] : back.green;
      p[2] = inside ? mean[2] : back.red;
    });
  });
}

void PatternSphereCells(const PixelView& planes, int size, int shade, int brightness, double ratio,
                        PatternBackground back, int light, RowOrder order, Rows rows) {
  const SphereShading sphere{size * ratio, shade, brightness, back.blue, back.green, back.red};
  ForEachHexagon(planes, size, rows, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const TileSums s = SumTile(planes, region, clip);
    if (s.count == 0) return;
    const int mean[3] = {s.Mean(0), s.Mean(1), s.Mean(2)};
    const CPoint c = CellCentre(v);
    const CPoint lightPoint = CellLightPoint(v, c, light, order);
    ForEachMember(planes, region, clip,
                  [&](BYTE* p, int x, int y) { PaintSpherePixel(p, mean, x, y, c, lightPoint, sphere); });
  });
}

void PatternRaisedCells(const PixelView& planes, int size, int shade, int brightness, double ratio, Rows rows) {
  const double t = size * ratio;
  ForEachHexagon(planes, size, rows, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const CPoint c = CellCentre(v);
    ForEachMember(planes, region, clip, [&](BYTE* p, int x, int y) {
      const double d = CellDistance(c.x - x, c.y - y);
      if (d >= t) return;
      const int k = static_cast<int>(shade * d);
      for (int ch = 0; ch < 3; ++ch) p[ch] = ClampAdd(p[ch], brightness - k);
    });
  });
}

}  // namespace engine

void CQvImage::PatternDisc(int spacing, double ratio, BYTE red, BYTE green, BYTE blue) {
  if (!engine::BeginEffect(*this)) return;
  engine::PatternDiscCells(engine::LayerView(*this), spacing, ratio, {blue, green, red}, engine::Rows::Framed);
}

void CQvImage::PatternSphere(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green,
                             BYTE blue, int lightPosition) {
  if (!engine::BeginEffect(*this)) return;
  engine::PatternSphereCells(engine::LayerView(*this), spacing, shade, brightness, ratio, {blue, green, red},
                             lightPosition, engine::RowOrder::Upward, engine::Rows::Framed);
}

void CQvImage::PatternRaised(int spacing, int shade, int brightness, double ratio) {
  if (!engine::BeginEffect(*this)) return;
  engine::PatternRaisedCells(engine::LayerView(*this), spacing, shade, brightness, ratio,
                             engine::Rows::Framed);
}
