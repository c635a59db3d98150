// Hexagon patterns: PatternDisc, PatternSphere and PatternRaised paint a disc
// of radius spacing x ratio around the centre of every hexagon of the
// triangle lattice (HexLattice.h, visited in its order with one row frame
// per lattice row, stepping the lattice's pitch). Disc and sphere take the
// integer mean of basePixels over the hexagon and paint the background colour
// outside the disc; the sphere darkens by trunc(shade x distance to the light
// point); the raised pattern darkens pixels in place and reads pixels, not
// basePixels. Distances are square roots of 32-bit integer sums in double
// precision; channel values are 32-bit sums clamped to 0 .. 255. A hexagon
// with no pixel in the image is skipped.
#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/HexLattice.h"
#include "effects/engine/PolygonTiles.h"

namespace {

// For every hexagon: builds its region and clip, then calls
// hexagon(region, clip, corners) unless the hexagon has no pixel in the
// image.
template <class HexagonFn>
void ForEachHexagon(CQvImage& img, int spacing, HexagonFn&& hexagon) {
  // A spacing below 2 gives a zero pitch: no lattice rows can be counted.
  if (spacing < 2) return;
  const engine::HexLattice lat(spacing, img.width, img.height);
  CRgn region;
  lat.ForEachCell([&](int r, int i) {
    const CRect clip =
        engine::TileClip(engine::Planes::Of(img), lat.Lf(r, i).x, lat.T(r, i).y, lat.Rt(r, i + 1).x, lat.T(r + 2, i).y);
    if (clip.IsRectEmpty()) return;
    const std::array<CPoint, 6> v = lat.Cell(r, i);
    region.CreatePolygonRgn(v.data(), 6, ALTERNATE);
    hexagon(region, clip, v);
  });
}

// Calls pixel(p, x, y) for the hexagon's pixels in clip.
template <class PixelFn>
void ForEachMember(CQvImage& img, const CRgn& region, const CRect& clip, PixelFn&& pixel) {
  const long long stride = img.Stride();
  region.ForEachSpanIn(clip, [&](int y, int x0, int x1) {
    BYTE* p = img.pixels + y * stride + x0 * 3;
    for (int x = x0; x < x1; ++x, p += 3) pixel(p, x, y);
  });
}

}  // namespace

void CQvImage::PatternDisc(int spacing, double ratio, BYTE red, BYTE green, BYTE blue) {
  if (!engine::BeginEffect(*this)) return;
  const double t = spacing * ratio;
  ForEachHexagon(*this, spacing, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const engine::TileSums s = engine::SumTile(engine::Planes::Of(*this), region, clip);
    if (s.count == 0) return;
    const BYTE mean[3] = {static_cast<BYTE>(s.Mean(0)), static_cast<BYTE>(s.Mean(1)),
                          static_cast<BYTE>(s.Mean(2))};
    const CPoint c = engine::CellCentre(v);
    ForEachMember(*this, region, clip, [&](BYTE* p, int x, int y) {
      const bool inside = engine::CellDistance(c.x - x, c.y - y) < t;
      p[0] = inside ? mean[0] : blue;
      p[1] = inside ? mean[1] : green;
      p[2] = inside ? mean[2] : red;
    });
  });
}

void CQvImage::PatternSphere(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green,
                             BYTE blue, int lightPosition) {
  if (!engine::BeginEffect(*this)) return;
  const engine::SphereShading sphere{spacing * ratio, shade, brightness, blue, green, red};
  ForEachHexagon(*this, spacing, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const engine::TileSums s = engine::SumTile(engine::Planes::Of(*this), region, clip);
    if (s.count == 0) return;
    const int mean[3] = {s.Mean(0), s.Mean(1), s.Mean(2)};
    const CPoint c = engine::CellCentre(v);
    const CPoint light = engine::CellLightPoint(v, c, lightPosition);
    ForEachMember(*this, region, clip, [&](BYTE* p, int x, int y) {
      engine::PaintSpherePixel(p, mean, x, y, c, light, sphere);
    });
  });
}

void CQvImage::PatternRaised(int spacing, int shade, int brightness, double ratio) {
  if (!engine::BeginEffect(*this)) return;
  const double t = spacing * ratio;
  ForEachHexagon(*this, spacing, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const CPoint c = engine::CellCentre(v);
    ForEachMember(*this, region, clip, [&](BYTE* p, int x, int y) {
      const double d = engine::CellDistance(c.x - x, c.y - y);
      if (d >= t) return;
      const int k = static_cast<int>(shade * d);
      for (int ch = 0; ch < 3; ++ch) p[ch] = engine::ClampAdd(p[ch], brightness - k);
    });
  });
}
