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
#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/HexLattice.h"

namespace {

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
    const CPoint centre = engine::CellCentre(corners);
    const CPoint lightPoint = engine::CellLightPoint(corners, centre, light);
    engine::ForEachCellSpan(region, corners, picture, [&](int y, int x0, int x1) {
      BYTE* row = img.pixels + y * stride;
      for (int x = x0; x < x1; ++x) pixelFn(row + x * 3, x, y, centre, lightPoint);
    });
  });
}

}  // namespace

void CQvImage::PatternedSphere(int size, int shade, int brightness, double ratio, BYTE red, BYTE green,
                               BYTE blue, int light) {
  const engine::SphereShading sphere{size * ratio, shade, brightness, blue, green, red};
  ForEachCellPixel(*this, size, light, [&](BYTE* p, int x, int y, CPoint centre, CPoint lightPoint) {
    engine::PaintSpherePixel(p, p, x, y, centre, lightPoint, sphere);
  });
}

void CQvImage::PatternedDisc(int size, double ratio, BYTE red, BYTE green, BYTE blue) {
  const double radius = size * ratio;
  ForEachCellPixel(*this, size, 0, [&](BYTE* p, int x, int y, CPoint centre, CPoint) {
    if (engine::CellDistance(centre.x - x, centre.y - y) >= radius) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  });
}
