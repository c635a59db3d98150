// Patterned spheres, discs and honeycombs: a honeycomb of hexagonal cells
// over the picture, the picture kept as the pattern inside a disc around each
// cell's centre and the rest of the cell painted with a background colour.
//
// Works in place on pixels (allocated zero-filled when missing); basePixels
// is not read. One row frame per band of cells, its progress step the
// lattice's row step. Cell membership is the polygon region of the cell
// (HexLattice.h). Distances are square roots of integer sums in double
// precision; the sphere's shading is truncated toward zero and each channel
// is clamped to 0 .. 255. Pixels outside every cell keep their value. A
// pixel's new value depends only on its old one and its cell, so the cells
// of a band are computed on every core (HexLattice::ForEachCellInParallel).
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/PatternCores.h"

namespace {

using engine::PixelView;

// Walks every cell pixel of the target and calls pixelFn(p, x, y, centre,
// lightPoint) with p the pixel's bytes.
template <class PixelFn>
void ForEachCellPixel(const PixelView& planes, int size, int light, engine::RowOrder order, engine::Rows rows,
                      PixelFn&& pixelFn) {
  // A size below 2 would give a zero row step and an endless lattice.
  if (size < 2) return;
  const engine::HexLattice lattice(size, planes.width, planes.height);
  const CRect picture(0, 0, planes.width, planes.height);
  std::vector<CRgn> regions(static_cast<std::size_t>(engine::Slots()));
  lattice.ForEachCellInParallel(
      [&](int r, int c, int slot) {
        const std::array<CPoint, 6> corners = lattice.Cell(r, c);
        const CPoint centre = engine::CellCentre(corners);
        const CPoint lightPoint = engine::CellLightPoint(corners, centre, light, order);
        CRgn& region = regions[static_cast<std::size_t>(slot)];
        engine::ForEachCellSpan(region, corners, picture, [&](int y, int x0, int x1) {
          BYTE* row = planes.TargetRow(y);
          for (int x = x0; x < x1; ++x) pixelFn(row + x * 3, x, y, centre, lightPoint);
        });
      },
      rows);
}

// The image's pixels layer, read and written in place.
PixelView PixelsInPlace(CQvImage& img) {
  img.EnsurePixels();
  return {img.pixels, img.pixels, img.width, img.height, img.Stride()};
}

}  // namespace

namespace engine {

void PatternedSphereCells(const PixelView& planes, int size, int shade, int brightness, double ratio,
                          PatternBackground back, int light, RowOrder order, Rows rows) {
  const SphereShading sphere{size * ratio, shade, brightness, back.blue, back.green, back.red};
  ForEachCellPixel(planes, size, light, order, rows, [&](BYTE* p, int x, int y, CPoint centre, CPoint lightPoint) {
    PaintSpherePixel(p, p, x, y, centre, lightPoint, sphere);
  });
}

void PatternedDiscCells(const PixelView& planes, int size, double ratio, PatternBackground back, Rows rows) {
  const double radius = size * ratio;
  ForEachCellPixel(planes, size, 0, RowOrder::Upward, rows, [&](BYTE* p, int x, int y, CPoint centre, CPoint) {
    if (CellDistance(centre.x - x, centre.y - y) >= radius) {
      p[0] = back.blue;
      p[1] = back.green;
      p[2] = back.red;
    }
  });
}

}  // namespace engine

void CQvImage::PatternedSphere(int size, int shade, int brightness, double ratio, BYTE red, BYTE green,
                               BYTE blue, int light) {
  engine::PatternedSphereCells(PixelsInPlace(*this), size, shade, brightness, ratio, {blue, green, red}, light,
                               engine::RowOrder::Upward, engine::Rows::Framed);
}

void CQvImage::PatternedDisc(int size, double ratio, BYTE red, BYTE green, BYTE blue) {
  engine::PatternedDiscCells(PixelsInPlace(*this), size, ratio, {blue, green, red}, engine::Rows::Framed);
}
