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
//
// On every core: a column of grid points starts at a generator state known
// in advance; the tiles and their means come from the source alone, so the
// cells are worked out side by side. Tiles of neighbouring cells may
// overlap (a moved point can fold the grid), and there the later cell wins,
// so the painting keeps the cells' order within each vertical strip
// [j x cw, (j + 1) x cw): every pixel of cell column c lies in strips c - 1
// and c, since its corners lie in grid columns c and c + 1, so strip j holds
// only cells of columns j and j + 1, painted in their order, and the strips
// are disjoint.
#include <algorithm>
#include <cstdint>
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

// One cell's tiles (one quadrilateral, or the two triangles) with the mean
// colour each is painted in; a tile with no pixel in the window paints
// nothing.
struct CellTiles {
  CRgn tile[2];
  BYTE colour[2][3] = {};
  bool paints[2] = {false, false};
  CRect window;
};

// Works out cell (c, k) of the lattice P.
template <class Point>
void WorkOutCell(const engine::PixelView& planes, int c, int k, int cw, int ch, bool triangles, Point&& P,
                 CellTiles& cell) {
  cell.paints[0] = cell.paints[1] = false;
  // The scan window around the cell's first corner holds the whole cell.
  const CPoint o = P(c, k);
  cell.window = engine::TileClip(planes, o.x - 2 * cw, o.y - 2 * ch, o.x + 2 * cw - 1, o.y + 2 * ch - 1);
  if (cell.window.IsRectEmpty()) return;
  int tiles = 1;
  if (triangles) {
    // A pixel in the first triangle belongs to it alone; where the cell is
    // not convex the second triangle overlaps the first and keeps only the
    // rest.
    const CPoint first[3] = {P(c + 1, k), P(c, k + 1), P(c + 1, k + 1)};
    const CPoint second[3] = {P(c, k), P(c + 1, k), P(c, k + 1)};
    cell.tile[0].CreatePolygonRgn(first, 3, ALTERNATE);
    cell.tile[1].CreatePolygonRgn(second, 3, ALTERNATE);
    // When the two far corners lie strictly on opposite sides of the
    // diagonal the triangles meet only along it, and the region rule
    // already gives each pixel there to one of them.
    if (!OppositeSides(first[0], first[1], first[2], second[0]))
      cell.tile[1].CombineRgn(&cell.tile[1], &cell.tile[0], RGN_DIFF);
    tiles = 2;
  } else {
    const CPoint quad[4] = {P(c, k), P(c + 1, k), P(c + 1, k + 1), P(c, k + 1)};
    cell.tile[0].CreatePolygonRgn(quad, 4, ALTERNATE);
  }
  for (int t = 0; t < tiles; ++t) {
    const engine::TileSums sums = engine::SumTile(planes, cell.tile[t], cell.window);
    if (sums.count == 0) continue;
    cell.paints[t] = true;
    for (int channel = 0; channel < 3; ++channel) cell.colour[t][channel] = static_cast<BYTE>(sums.Mean(channel));
  }
}

// Paints the cell's tiles, limited to the columns left .. right - 1.
void PaintCell(const engine::PixelView& planes, const CellTiles& cell, int left, int right) {
  CRect clip = cell.window;
  clip.left = std::max(clip.left, left);
  clip.right = std::min(clip.right, right);
  if (clip.IsRectEmpty()) return;
  for (int t = 0; t < 2; ++t)
    if (cell.paints[t])
      engine::FillTile(planes, cell.tile[t], clip, cell.colour[t][0], cell.colour[t][1], cell.colour[t][2]);
}

// The painting of one column of cells, kept until its strips are painted:
// per painted tile, in the cells' order, its colour (blue | green << 8 |
// red << 16), its number of spans, then each span as row, first column and
// end column, already limited to the cell's window.
void RecordCell(const CellTiles& cell, std::vector<int>& record) {
  for (int t = 0; t < 2; ++t) {
    if (!cell.paints[t]) continue;
    record.push_back(cell.colour[t][0] | cell.colour[t][1] << 8 | cell.colour[t][2] << 16);
    const std::size_t countAt = record.size();
    record.push_back(0);
    cell.tile[t].ForEachSpanIn(cell.window, [&](int y, int x0, int x1) {
      record.push_back(y);
      record.push_back(x0);
      record.push_back(x1);
    });
    record[countAt] = static_cast<int>((record.size() - countAt - 1) / 3);
  }
}

// Paints a column's record, limited to the columns left .. right - 1.
void PaintRecord(const engine::PixelView& planes, const std::vector<int>& record, int left, int right) {
  for (std::size_t i = 0; i < record.size();) {
    const int colour = record[i];
    const BYTE blue = static_cast<BYTE>(colour), green = static_cast<BYTE>(colour >> 8),
               red = static_cast<BYTE>(colour >> 16);
    const std::size_t spans = static_cast<std::size_t>(record[i + 1]);
    const int* span = &record[i + 2];
    for (std::size_t s = 0; s < spans; ++s, span += 3) {
      const int x0 = std::max(span[1], left), x1 = std::min(span[2], right);
      BYTE* p = planes.TargetRow(span[0]) + x0 * 3LL;
      for (int x = x0; x < x1; ++x, p += 3) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
      }
    }
    i += 2 + 3 * spans;
  }
}

}  // namespace

namespace engine {

void RandomPolygonMosaic(const PixelView& planes, int columns, int rows, bool triangles, Rows framing) {
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  const int cw = planes.width / columns + 1, ch = planes.height / rows + 1;
  const int pointRows = rows + 2;
  std::vector<CPoint> lattice(static_cast<std::size_t>(columns + 2) * pointRows);
  const auto P = [&](int c, int k) -> const CPoint& {
    return lattice[static_cast<std::size_t>(c) * pointRows + k];
  };
  // Two draws per point: column c of points starts 2 x c x pointRows draws
  // after the seed 0.
  RowPool& pool = RowPool::Shared();
  pool.ForEach(0, columns + 2, [&](int c, int) {
    crt::Generator generator(crt::Advance(0, 2ull * static_cast<std::uint64_t>(c) * pointRows));
    CPoint* point = &lattice[static_cast<std::size_t>(c) * pointRows];
    for (int k = 0; k < pointRows; ++k) {
      const int rx = generator();
      const int ry = generator();
      point[k] = CPoint((c - 1) * cw + rx % cw, (k - 1) * ch + ry % ch);
    }
  });
  crt::SetState(crt::Advance(0, 2ull * static_cast<std::uint64_t>(columns + 2) * pointRows));

  const int cellRows = rows + 1;
  if (pool.Threads() <= 1 || RowPool::InsideItem()) {
    // One thread paints each cell as soon as it is worked out, while its
    // tiles are still in the cache.
    CellTiles cell;
    for (int c = 0; c <= columns; ++c)
      for (int k = 0; k < cellRows; ++k) {
        const OptionalRowFrame frame(framing);
        WorkOutCell(planes, c, k, cw, ch, triangles, P, cell);
        PaintCell(planes, cell, 0, planes.width);
      }
    return;
  }

  // Cell columns 0 .. columns go in groups: their cells are framed in order
  // on this thread while no cell is being worked out (so the pump's
  // handlers see whole groups), then worked out on every core, a column per
  // item, into records of their tiles' spans and colours; then the strips
  // whose two cell columns are known are painted on every core, several
  // strips at least kPaintWidth pixels wide per item (strips s0 .. s1 hold
  // cells of columns s0 .. s1 + 1 only, painted in their order), so that
  // two threads seldom write the same cache line. The record of the
  // group's last column stays for the strip it shares with the next group.
  constexpr int kPaintWidth = 64;
  const int groupColumns = std::max(
      2 * pool.Threads(),
      std::min(8 * pool.Threads(), static_cast<int>((8192LL * pool.Threads() + cellRows - 1) / cellRows)));
  const int stripsPerItem = std::max(1, (kPaintWidth + cw - 1) / cw);
  std::vector<std::vector<int>> records(static_cast<std::size_t>(groupColumns) + 1);
  const auto Record = [&](int c) -> std::vector<int>& {
    return records[static_cast<std::size_t>(c % (groupColumns + 1))];
  };
  for (int c0 = 0; c0 <= columns; c0 += groupColumns) {
    const int c1 = std::min(columns + 1, c0 + groupColumns);
    for (int item = 0; item < (c1 - c0) * cellRows; ++item) const OptionalRowFrame frame(framing);
    pool.ForEach(c0, c1, [&](int c, int) {
      // Filled on this thread's stack and handed over at the end: the
      // records' own headers lie side by side, in the same cache lines.
      std::vector<int> record;
      record.swap(Record(c));
      record.clear();
      // A column's cells cover each picture row about twice, with a span or
      // two each: room for that saves growing the record span by span.
      record.reserve(static_cast<std::size_t>(planes.height) * 12 + cellRows * 8LL);
      CellTiles cell;
      for (int k = 0; k < cellRows; ++k) {
        WorkOutCell(planes, c, k, cw, ch, triangles, P, cell);
        RecordCell(cell, record);
      }
      record.swap(Record(c));
    });
    // Strip j needs cell columns j and j + 1 (none past `columns`).
    const int firstStrip = std::max(0, c0 - 1);
    const int lastStrip = c1 > columns ? c1 - 1 : c1 - 2;
    const int items = (lastStrip - firstStrip + stripsPerItem) / stripsPerItem;
    pool.ForEach(0, std::max(0, items), [&](int item, int) {
      const int s0 = firstStrip + item * stripsPerItem;
      const int s1 = std::min(lastStrip, s0 + stripsPerItem - 1);
      const long long left = static_cast<long long>(s0) * cw;
      if (left >= planes.width) return;
      const int right = static_cast<int>(std::min<long long>((s1 + 1LL) * cw, planes.width));
      for (int c = s0; c <= s1 + 1 && c <= columns; ++c)
        PaintRecord(planes, Record(c), static_cast<int>(left), right);
    });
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
