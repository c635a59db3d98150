// Random polygon mosaics: MosaicRandomTriangles and MosaicRandomSquares
// (columns, rows) lay over the planes (the image's layers, or a preview's
// region) a grid of cw x ch cells (cw = width / columns + 1,
// ch = height / rows + 1), move every grid point at random inside its own
// cell (srand(0), then x and y of each point, columns outer, rows inner), and
// paint each cell as one quadrilateral or as two triangles split along the
// diagonal from its lower right to its upper left corner, each tile in the
// truncated mean of the source over its pixels inside the planes. With the
// engine, one row frame per cell with a step of 1. Columns and rows below 1 count as 1 (the
// cell size divides by them).
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/MosaicCores.h"
#include "effects/engine/PolygonTiles.h"
#include "platform/core/Random.h"

namespace {

// Do p and q lie strictly on opposite sides of the line through a and b?
bool OppositeSides(CPoint a, CPoint b, CPoint p, CPoint q) {
  const long long dx = b.x - a.x, dy = b.y - a.y;
  const long long sp = dx * (p.y - a.y) - dy * (p.x - a.x);
  const long long sq = dx * (q.y - a.y) - dy * (q.x - a.x);
  return (sp > 0 && sq < 0) || (sp < 0 && sq > 0);
}

}  // namespace

namespace engine {

void RandomPolygonMosaic(const PixelView& planes, int columns, int rows, bool triangles, Rows framing) {
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  const int cw = planes.width / columns + 1, ch = planes.height / rows + 1;
  const int pointRows = rows + 2;
  std::vector<CPoint> lattice(static_cast<std::size_t>(columns + 2) * pointRows);
  const auto P = [&](int c, int k) -> CPoint& { return lattice[static_cast<std::size_t>(c) * pointRows + k]; };
  crt::srand(0);
  for (int c = 0; c <= columns + 1; ++c)
    for (int k = 0; k <= rows + 1; ++k) {
      const int rx = crt::rand();
      const int ry = crt::rand();
      P(c, k) = CPoint((c - 1) * cw + rx % cw, (k - 1) * ch + ry % ch);
    }
  CRgn region, other;
  for (int c = 0; c <= columns; ++c)
    for (int k = 0; k <= rows; ++k) {
      const OptionalRowFrame frame(framing);
      // The scan window around the cell's first corner holds the whole cell.
      const CPoint o = P(c, k);
      const CRect window = TileClip(planes, o.x - 2 * cw, o.y - 2 * ch, o.x + 2 * cw - 1, o.y + 2 * ch - 1);
      if (triangles) {
        // A pixel in the first triangle belongs to it alone; where the cell
        // is not convex the second triangle overlaps the first and keeps only
        // the rest.
        const CPoint first[3] = {P(c + 1, k), P(c, k + 1), P(c + 1, k + 1)};
        const CPoint second[3] = {P(c, k), P(c + 1, k), P(c, k + 1)};
        if (window.IsRectEmpty()) continue;
        region.CreatePolygonRgn(first, 3, ALTERNATE);
        other.CreatePolygonRgn(second, 3, ALTERNATE);
        // When the two far corners lie strictly on opposite sides of the
        // diagonal the triangles meet only along it, and the region rule
        // already gives each pixel there to one of them.
        if (!OppositeSides(first[0], first[1], first[2], second[0]))
          other.CombineRgn(&other, &region, RGN_DIFF);
        PaintMeanRegion(planes, region, window);
        PaintMeanRegion(planes, other, window);
      } else {
        const CPoint quad[4] = {P(c, k), P(c + 1, k), P(c + 1, k + 1), P(c, k + 1)};
        PaintMeanTile(planes, region, quad, 4, window);
      }
    }
}

}  // namespace engine

void CQvImage::MosaicRandomTriangles(int columns, int rows) {
  if (!engine::BeginEffect(*this)) return;
  engine::RandomPolygonMosaic(engine::LayerView(*this), columns, rows, true, engine::Rows::Framed);
}

void CQvImage::MosaicRandomSquares(int columns, int rows) {
  if (!engine::BeginEffect(*this)) return;
  engine::RandomPolygonMosaic(engine::LayerView(*this), columns, rows, false, engine::Rows::Framed);
}
