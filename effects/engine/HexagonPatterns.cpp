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
#include <cmath>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/HexLattice.h"
#include "effects/engine/PolygonTiles.h"

namespace {

// Centre of a hexagon: each coordinate sum of the six corners divided by 6,
// truncated toward zero.
CPoint HexagonCentre(const std::array<CPoint, 6>& v) {
  int sx = 0, sy = 0;
  for (const CPoint& p : v) {
    sx += p.x;
    sy += p.y;
  }
  return {sx / 6, sy / 6};
}

// Light point of position 1 .. 6: the integer average of the centre and the
// corners p and p + 1 (modulo 6), going round from the upper left corner;
// position 0 (and anything else) is the centre.
CPoint HexagonLight(const std::array<CPoint, 6>& v, CPoint centre, int position) {
  if (position < 1 || position > 6) return centre;
  const CPoint& a = v[position % 6];
  const CPoint& b = v[(position + 1) % 6];
  return {(centre.x + a.x + b.x) / 3, (centre.y + a.y + b.y) / 3};
}

inline double Distance(int dx, int dy) { return std::sqrt(static_cast<double>(dx * dx + dy * dy)); }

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
        engine::TileClip(img, lat.Lf(r, i).x, lat.T(r, i).y, lat.Rt(r, i + 1).x, lat.T(r + 2, i).y);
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
    const engine::TileSums s = engine::SumTile(*this, basePixels, region, clip);
    if (s.count == 0) return;
    const BYTE mean[3] = {static_cast<BYTE>(s.Mean(0)), static_cast<BYTE>(s.Mean(1)),
                          static_cast<BYTE>(s.Mean(2))};
    const CPoint c = HexagonCentre(v);
    ForEachMember(*this, region, clip, [&](BYTE* p, int x, int y) {
      const bool inside = Distance(c.x - x, c.y - y) < t;
      p[0] = inside ? mean[0] : blue;
      p[1] = inside ? mean[1] : green;
      p[2] = inside ? mean[2] : red;
    });
  });
}

void CQvImage::PatternSphere(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green,
                             BYTE blue, int lightPosition) {
  if (!engine::BeginEffect(*this)) return;
  const double t = spacing * ratio;
  ForEachHexagon(*this, spacing, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const engine::TileSums s = engine::SumTile(*this, basePixels, region, clip);
    if (s.count == 0) return;
    const int mean[3] = {s.Mean(0), s.Mean(1), s.Mean(2)};
    const CPoint c = HexagonCentre(v);
    const CPoint light = HexagonLight(v, c, lightPosition);
    ForEachMember(*this, region, clip, [&](BYTE* p, int x, int y) {
      if (Distance(c.x - x, c.y - y) >= t) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        return;
      }
      const int k = static_cast<int>(shade * Distance(light.x - x, light.y - y));
      for (int ch = 0; ch < 3; ++ch) p[ch] = engine::ClampAdd(mean[ch], brightness - k);
    });
  });
}

void CQvImage::PatternRaised(int spacing, int shade, int brightness, double ratio) {
  if (!engine::BeginEffect(*this)) return;
  const double t = spacing * ratio;
  ForEachHexagon(*this, spacing, [&](const CRgn& region, const CRect& clip, const std::array<CPoint, 6>& v) {
    const CPoint c = HexagonCentre(v);
    ForEachMember(*this, region, clip, [&](BYTE* p, int x, int y) {
      const double d = Distance(c.x - x, c.y - y);
      if (d >= t) return;
      const int k = static_cast<int>(shade * d);
      for (int ch = 0; ch < 3; ++ch) p[ch] = engine::ClampAdd(p[ch], brightness - k);
    });
  });
}
