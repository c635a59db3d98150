// Regular polygon mosaics: MosaicTriangles, MosaicRhombuses and MosaicHexagons
// (side) lay the integer triangle lattice of HexLattice.h over the planes
// and paint every tile in the integer mean of the source over its pixels
// (polygon region, clipped to its box and the planes; PolygonTiles.h). With
// the engine, one row frame per lattice row, stepping the progress by the
// lattice's row pitch. Tiles with no pixel inside paint nothing; a side
// below 2 gives a zero pitch and paints nothing. The tiles are painted in
// strips of columns on every core (RunLatticeRows).
#include <algorithm>
#include <utility>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/HexLattice.h"
#include "effects/engine/MosaicCores.h"
#include "effects/engine/PolygonTiles.h"

namespace {

using engine::PixelView;

// The columns [from, to) of the planes that one strip of a lattice row paints.
struct Columns {
  int from;
  int to;
};

// Paints the tile of the given corners in clip, in the mean of the source
// over all of its pixels, at those of its pixels that lie in the strip's
// columns.
void PaintTileIn(const PixelView& p, CRgn& region, const CPoint* v, int count, const CRect& clip, Columns columns) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  const CRect strip(std::max(clip.left, columns.from), clip.top, std::min(clip.right, columns.to), clip.bottom);
  if (strip.left >= strip.right) return;
  region.CreatePolygonRgn(v, count, ALTERNATE);
  const engine::TileSums s = engine::SumTile(p, region, clip);
  if (s.count == 0) return;
  engine::FillTile(p, region, strip, static_cast<BYTE>(s.Mean(0)), static_cast<BYTE>(s.Mean(1)),
                   static_cast<BYTE>(s.Mean(2)));
}

// Paints the triangle a, b, c whose box runs from rows bottom .. top and
// columns left .. right.
void PaintTriangle(const PixelView& p, CRgn& region, CPoint a, CPoint b, CPoint c, int left, int bottom,
                   int right, int top, Columns columns) {
  const CPoint v[3] = {a, b, c};
  PaintTileIn(p, region, v, 3, engine::TileClip(p, left, bottom, right, top), columns);
}

// The lattice's n (columns -side, 0, side, ... below the width) and m (rows
// -side, -side + pitch, ... below the height).
inline int LatticeN(const engine::HexLattice& lattice) { return lattice.Columns() - 3; }
inline int LatticeM(const engine::HexLattice& lattice) { return lattice.Rows() - 2; }

// Paints the hexagon of cell (r, i) in its mean colour.
void PaintMeanHexagon(const PixelView& p, CRgn& region, const engine::HexLattice& lattice, int r, int i,
                      Columns columns) {
  const std::array<CPoint, 6> v = lattice.Cell(r, i);
  const CRect clip =
      engine::TileClip(p, lattice.Lf(r, i).x, lattice.T(r, i).y, lattice.Rt(r, i + 1).x, lattice.T(r + 2, i).y);
  PaintTileIn(p, region, v.data(), 6, clip, columns);
}

// The least width of the strips of columns the picture is cut into, and the
// rows of lattice rows computed between two returns to the calling thread.
constexpr int kStripColumns = 256;
constexpr int kGroupRows = 128;

// Runs row(r, parity, columns, region) for the lattice rows r in the given
// order, each after a row frame that steps the pitch. A tile reads only the
// source and the tiles follow one another row by row, left to right, so the
// picture is cut into strips of columns computed on every core, each strip
// visiting the tiles in that order and painting only its own columns (with
// the mean of the whole tile): every pixel takes the writes of the
// tile-by-tile pass in the same order. The lattice rows go in groups of
// about kGroupRows pixel rows: the row frames of a group first, on the
// calling thread, then the group's strips. A target that is its own source
// keeps the tile-by-tile pass.
template <class RowFn>
void RunLatticeRows(const PixelView& p, const engine::HexLattice& lattice, int side, engine::Rows rows,
                    const std::vector<std::pair<int, int>>& order, RowFn&& row) {
  const int stripWidth = std::max(kStripColumns, 4 * side);
  const int strips = p.source == p.target ? 1 : std::max(1, (p.width + stripWidth - 1) / stripWidth);
  std::vector<CRgn> regions(static_cast<std::size_t>(engine::Slots()));
  const int count = static_cast<int>(order.size());
  if (strips == 1) {
    for (const auto& [r, parity] : order) {
      const engine::OptionalRowFrame frame(rows, lattice.Step());
      row(r, parity, Columns{0, p.width}, regions[0]);
    }
    return;
  }
  const int group = std::max(1, kGroupRows / std::max(1, lattice.Step()));
  for (int first = 0; first < count; first += group) {
    const int end = std::min(count, first + group);
    for (int k = first; k < end; ++k) const engine::OptionalRowFrame frame(rows, lattice.Step());
    RowPool::Shared().ForEach(0, strips, [&](int s, int slot) {
      const Columns columns{s * stripWidth, std::min(p.width, (s + 1) * stripWidth)};
      for (int k = first; k < end; ++k)
        row(order[k].first, order[k].second, columns, regions[static_cast<std::size_t>(slot)]);
    });
  }
}

// The lattice rows below m in order (parity 0), or the even ones then the
// odd ones.
std::vector<std::pair<int, int>> LatticeRowOrder(int m, bool evenThenOdd) {
  std::vector<std::pair<int, int>> order;
  if (!evenThenOdd) {
    for (int r = 0; r < m; ++r) order.emplace_back(r, 0);
    return order;
  }
  for (int parity = 0; parity < 2; ++parity)
    for (int r = parity; r < m; r += 2) order.emplace_back(r, parity);
  return order;
}

}  // namespace

namespace engine {

void PolygonMosaic(const PixelView& p, int side, PolygonTiling tiling, Rows rows) {
  if (side < 2) return;
  const HexLattice lat(side, p.width, p.height);
  const int n = LatticeN(lat), m = LatticeM(lat);
  switch (tiling) {
    case PolygonTiling::Triangles:
      RunLatticeRows(p, lat, side, rows, LatticeRowOrder(m, false), [&](int r, int, Columns columns, CRgn& region) {
        for (int i = 0; i <= n; ++i) {
          const CPoint apex = lat.T(r, i), left = lat.Lf(r, i), right = lat.Rt(r, i), next = lat.T(r, i + 1);
          PaintTriangle(p, region, apex, left, right, left.x, apex.y, right.x, left.y, columns);
          PaintTriangle(p, region, apex, next, right, apex.x, apex.y, next.x, right.y, columns);
        }
      });
      break;
    case PolygonTiling::Rhombuses:
      RunLatticeRows(p, lat, side, rows, LatticeRowOrder(m, true), [&](int r, int parity, Columns columns, CRgn& region) {
        for (int i = parity == 0 ? 1 : 0; i <= n; ++i) {
          const CPoint top = parity == 0 ? lat.Rt(r + 1, i - 1) : lat.Rt(r + 1, i);
          const CPoint v[4] = {lat.T(r, i), lat.Lf(r, i), top, lat.Rt(r, i)};
          PaintTileIn(p, region, v, 4, TileClip(p, v[1].x, v[0].y, v[3].x, top.y), columns);
        }
      });
      break;
    case PolygonTiling::Hexagons:
      RunLatticeRows(p, lat, side, rows, LatticeRowOrder(m, true), [&](int r, int parity, Columns columns, CRgn& region) {
        for (int i = parity; i < n; i += 3) PaintMeanHexagon(p, region, lat, r, i, columns);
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
