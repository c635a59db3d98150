// Regular polygon mosaics: MosaicTriangles, MosaicRhombuses and MosaicHexagons
// (side) lay the integer triangle lattice of HexLattice.h over the planes
// and paint every tile in the integer mean of the source over its pixels
// (polygon region, clipped to its box and the planes; PolygonTiles.h). With
// the engine, one row frame per lattice row, stepping the progress by the
// lattice's row pitch. Tiles with no pixel inside paint nothing; a side
// below 2 gives a zero pitch and paints nothing.
#include "effects/engine/EffectFrame.h"
#include "effects/engine/HexLattice.h"
#include "effects/engine/MosaicCores.h"
#include "effects/engine/PolygonTiles.h"

namespace {

using engine::PixelView;

// Paints the triangle a, b, c whose box runs from rows bottom .. top and
// columns left .. right.
void PaintTriangle(const PixelView& p, CRgn& region, CPoint a, CPoint b, CPoint c, int left, int bottom,
                   int right, int top) {
  const CPoint v[3] = {a, b, c};
  engine::PaintMeanTile(p, region, v, 3, engine::TileClip(p, left, bottom, right, top));
}

// The lattice's n (columns -side, 0, side, ... below the width) and m (rows
// -side, -side + pitch, ... below the height).
inline int LatticeN(const engine::HexLattice& lattice) { return lattice.Columns() - 3; }
inline int LatticeM(const engine::HexLattice& lattice) { return lattice.Rows() - 2; }

// Paints the hexagon of cell (r, i) in its mean colour.
void PaintMeanHexagon(const PixelView& p, CRgn& region, const engine::HexLattice& lattice, int r, int i) {
  const std::array<CPoint, 6> v = lattice.Cell(r, i);
  const CRect clip =
      engine::TileClip(p, lattice.Lf(r, i).x, lattice.T(r, i).y, lattice.Rt(r, i + 1).x, lattice.T(r + 2, i).y);
  engine::PaintMeanTile(p, region, v.data(), 6, clip);
}

// The even lattice rows below m, then the odd ones, each in a row frame that
// steps the pitch; row(r, parity) paints the row's tiles.
template <class RowFn>
void ForEvenThenOddRows(const engine::HexLattice& lattice, int m, engine::Rows rows, RowFn&& row) {
  for (int parity = 0; parity < 2; ++parity)
    for (int r = parity; r < m; r += 2) {
      const engine::OptionalRowFrame frame(rows, lattice.Step());
      row(r, parity);
    }
}

}  // namespace

namespace engine {

void PolygonMosaic(const PixelView& p, int side, PolygonTiling tiling, Rows rows) {
  if (side < 2) return;
  const HexLattice lat(side, p.width, p.height);
  const int n = LatticeN(lat), m = LatticeM(lat);
  CRgn region;
  switch (tiling) {
    case PolygonTiling::Triangles:
      for (int r = 0; r < m; ++r) {
        const OptionalRowFrame frame(rows, lat.Step());
        for (int i = 0; i <= n; ++i) {
          const CPoint apex = lat.T(r, i), left = lat.Lf(r, i), right = lat.Rt(r, i), next = lat.T(r, i + 1);
          PaintTriangle(p, region, apex, left, right, left.x, apex.y, right.x, left.y);
          PaintTriangle(p, region, apex, next, right, apex.x, apex.y, next.x, right.y);
        }
      }
      break;
    case PolygonTiling::Rhombuses:
      ForEvenThenOddRows(lat, m, rows, [&](int r, int parity) {
        for (int i = parity == 0 ? 1 : 0; i <= n; ++i) {
          const CPoint top = parity == 0 ? lat.Rt(r + 1, i - 1) : lat.Rt(r + 1, i);
          const CPoint v[4] = {lat.T(r, i), lat.Lf(r, i), top, lat.Rt(r, i)};
          PaintMeanTile(p, region, v, 4, TileClip(p, v[1].x, v[0].y, v[3].x, top.y));
        }
      });
      break;
    case PolygonTiling::Hexagons:
      ForEvenThenOddRows(lat, m, rows, [&](int r, int parity) {
        for (int i = parity; i < n; i += 3) PaintMeanHexagon(p, region, lat, r, i);
      });
      break;
  }
}

}  // namespace engine

void CQvImage::MosaicTriangles(int side) {
  if (!engine::BeginEffect(*this)) return;
  engine::PolygonMosaic(engine::LayerView(*this), side, engine::PolygonTiling::Triangles,
                        engine::Rows::Framed);
}

void CQvImage::MosaicRhombuses(int side) {
  if (!engine::BeginEffect(*this)) return;
  engine::PolygonMosaic(engine::LayerView(*this), side, engine::PolygonTiling::Rhombuses,
                        engine::Rows::Framed);
}

void CQvImage::MosaicHexagons(int side) {
  if (!engine::BeginEffect(*this)) return;
  engine::PolygonMosaic(engine::LayerView(*this), side, engine::PolygonTiling::Hexagons,
                        engine::Rows::Framed);
}
