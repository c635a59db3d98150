// Patterned spheres, discs and honeycombs: a honeycomb of hexagonal cells
// over the picture, the picture kept as the pattern inside a disc around each
// cell's centre and the rest of the cell painted with a background colour.
//
// Works in place on pixels (allocated zero-filled when missing); basePixels
// is not read. One row frame per band of cells, its progress step the
// lattice's row step. Cell membership is the polygon region of the cell
// (HexLattice.h). Distances are square roots of integer sums in double
// precision; the sphere's shading is truncated toward zero and each channel
// is clamped to 0 .. 255. Pixels outside every cell keep their value.
#include <cmath>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/HexLattice.h"

namespace {

// Centre of a cell: the sums of the corner coordinates divided by 6, each
// truncated toward zero.
CPoint CellCentre(const std::array<CPoint, 6>& corners) {
  int sx = 0;
  int sy = 0;
  for (const CPoint& p : corners) {
    sx += p.x;
    sy += p.y;
  }
  return {sx / 6, sy / 6};
}

// Light point for position p: the centre (p = 0) or the integer centroid of
// the centre and the corners p and p + 1 (modulo 6) of the cell.
CPoint LightPoint(const std::array<CPoint, 6>& corners, CPoint centre, int light) {
  if (light < 1 || light > 6) return centre;
  const CPoint& first = corners[light % 6];
  const CPoint& second = corners[(light + 1) % 6];
  return {(first.x + second.x + centre.x) / 3, (first.y + second.y + centre.y) / 3};
}

inline double Distance(int dx, int dy) { return std::sqrt(static_cast<double>(dx * dx + dy * dy)); }

// Walks every cell pixel of the picture and calls pixelFn(p, x, y, centre,
// lightPoint) with p the pixel's bytes.
template <class PixelFn>
void ForEachCellPixel(CQvImage& img, int size, int light, PixelFn&& pixelFn) {
  img.EnsurePixels();
  // A size below 2 would give a zero row step and an endless lattice.
  if (size < 2) return;
  const engine::HexLattice lattice(size, img.width, img.height);
  const CRect picture(0, 0, img.width, img.height);
  const long long stride = img.Stride();
  CRgn region;
  lattice.ForEachCell([&](int r, int c) {
    const std::array<CPoint, 6> corners = lattice.Cell(r, c);
    const CPoint centre = CellCentre(corners);
    const CPoint lightPoint = LightPoint(corners, centre, light);
    engine::ForEachCellSpan(region, corners, picture, [&](int y, int x0, int x1) {
      BYTE* row = img.pixels + y * stride;
      for (int x = x0; x < x1; ++x) pixelFn(row + x * 3, x, y, centre, lightPoint);
    });
  });
}

}  // namespace

void CQvImage::PatternedSphere(int size, int shade, int brightness, double ratio, BYTE red, BYTE green,
                               BYTE blue, int light) {
  const double radius = size * ratio;
  ForEachCellPixel(*this, size, light, [&](BYTE* p, int x, int y, CPoint centre, CPoint lightPoint) {
    if (Distance(centre.x - x, centre.y - y) >= radius) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
      return;
    }
    const int s = static_cast<int>(shade * Distance(lightPoint.x - x, lightPoint.y - y));
    for (int k = 0; k < 3; ++k) p[k] = engine::ClampAdd(p[k], brightness - s);
  });
}

void CQvImage::PatternedDisc(int size, double ratio, BYTE red, BYTE green, BYTE blue) {
  const double radius = size * ratio;
  ForEachCellPixel(*this, size, 0, [&](BYTE* p, int x, int y, CPoint centre, CPoint) {
    if (Distance(centre.x - x, centre.y - y) >= radius) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  });
}
