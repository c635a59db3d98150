// Effects restricted to the cut region. Each operation takes the cut polygon
// as a region and its bounding rectangle, both in stored rows (right and
// bottom exclusive), limits the rectangle to the image in the caller's CRect,
// makes pixels a copy of basePixels and then changes only what its rule
// says, walking the rectangle's rows (or bands of cells) from the top member
// upward with a cancellable frame before each ("処理を中止しました。" and
// FALSE). Pixel membership is the region's span list; the mosaics test only
// each cell's anchor and paint the whole cell. Integer means truncate; cells
// without a pixel inside the image are skipped, and sizes, gaps and spreads
// below their least value (which would divide by zero or never advance) are
// raised to it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/engine/ChocolateTile.h"
#include "effects/engine/EffectFrame.h"
#include "effects/engine/RegionFrame.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/gdi/CRgn.h"

namespace {

// A cell of w x h pixels around its anchor: dx = -(w / 2) .. w - w / 2 - 1,
// likewise dy; every pixel inside the image takes the cell's mean of
// basePixels. A cell wholly outside the image is left alone.
void PaintCell(CQvImage& img, int ax, int ay, int w, int h) {
  engine::PaintMeanBox(engine::LayerView(img), ax - w / 2, ay - h / 2, w, h);
}

// One pass of mosaic anchors: rows firstRow, firstRow + rowStep, ... below
// bottom (one cancellable frame each), columns firstColumn, + columnStep, ...
// below right; cells of anchors in the region are painted.
bool MosaicAnchors(CQvImage& img, const CRgn& region, const CRect& rect, int firstRow, int rowStep,
                   int firstColumn, int columnStep, int w, int h) {
  for (int ay = firstRow; ay < rect.bottom; ay += rowStep) {
    if (!ContinueRow()) return false;
    for (int ax = firstColumn; ax < rect.right; ax += columnStep)
      if (region.PtInRegion(ax, ay)) PaintCell(img, ax, ay, w, h);
  }
  return true;
}

void SetPixels(CQvImage& img, int y, int x0, int x1, BYTE blue, BYTE green, BYTE red) {
  BYTE* p = engine::RowOf(img.pixels, img, y) + x0 * 3;
  for (int x = x0; x < x1; ++x, p += 3) {
    p[0] = blue;
    p[1] = green;
    p[2] = red;
  }
}

}  // namespace

BOOL CQvImage::RegionMosaic(CRgn* region, CRect* rect, int cellWidth, int cellHeight) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  cellWidth = std::max(1, cellWidth);
  cellHeight = std::max(1, cellHeight);
  return MosaicAnchors(*this, *region, *rect, rect->top, cellHeight, rect->left, cellWidth, cellWidth,
                       cellHeight);
}

BOOL CQvImage::RegionShiftedMosaic(CRgn* region, CRect* rect, int cellWidth, int cellHeight,
                                   int gapX, int gapY) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  cellWidth = std::max(1, cellWidth);
  cellHeight = std::max(1, cellHeight);
  gapX = std::max(0, gapX);
  gapY = std::max(0, gapY);
  const int rowStep = 2 * (cellHeight + gapY), columnStep = cellWidth + gapX;
  if (!MosaicAnchors(*this, *region, *rect, rect->top, rowStep, rect->left, columnStep, cellWidth,
                     cellHeight))
    return FALSE;
  return MosaicAnchors(*this, *region, *rect, rect->top + cellHeight + gapY, rowStep,
                       rect->left - cellWidth / 2, columnStep, cellWidth, cellHeight);
}

BOOL CQvImage::RegionTileMosaic(CRgn* region, CRect* rect, int tileWidth, int tileLength, int bevel,
                                short light, short dark, int stagger) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  tileWidth = std::max(1, tileWidth);
  tileLength = std::max(1, tileLength);
  stagger = std::max(1, stagger);
  for (int ay = rect->top; ay < rect->bottom; ay += tileLength) {
    if (!ContinueRow()) return FALSE;
    const int first = rect->left - ((ay / tileLength) % stagger) * (tileWidth / stagger);
    for (int ax = first; ax < rect->right; ax += tileWidth)
      if (region->PtInRegion(ax, ay))
        engine::PaintChocolateTile(engine::LayerView(*this), ax - tileWidth / 2, ay - tileLength / 2, tileWidth,
                                   tileLength, bevel, light, dark);
  }
  return TRUE;
}

BOOL CQvImage::RegionFillColor(CRgn* region, CRect* rect, int color) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  const BYTE blue = static_cast<BYTE>(color >> 16), green = static_cast<BYTE>(color >> 8),
             red = static_cast<BYTE>(color);
  return engine::RegionRows(*rect, [&](int y) {
    engine::RegionRuns(*region, *rect, y, [&](int x0, int x1) { SetPixels(*this, y, x0, x1, blue, green, red); });
  });
}

BOOL CQvImage::RegionInvert(CRgn* region, CRect* rect) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  return engine::RegionRows(*rect, [&](int y) {
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    engine::RegionRuns(*region, *rect, y, [&](int x0, int x1) {
      for (int i = x0 * 3; i < x1 * 3; ++i) out[i] = static_cast<BYTE>(255 - in[i]);
    });
  });
}

BOOL CQvImage::RegionFillBestColor(CRgn* region, CRect* rect) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  double sum[3] = {0, 0, 0};
  long long count = 0;
  const bool summed = engine::RegionRows(*rect, [&](int y) {
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    engine::RegionRuns(*region, *rect, y, [&](int x0, int x1) {
      for (int x = x0; x < x1; ++x) {
        sum[0] += in[x * 3];
        sum[1] += in[x * 3 + 1];
        sum[2] += in[x * 3 + 2];
      }
      count += x1 - x0;
    });
  });
  if (!summed) return FALSE;
  BYTE fill[3] = {0, 0, 0};
  // With no pixel of the region in the rectangle the fill pass paints
  // nothing, so the colour (a division by zero) is never needed.
  if (count > 0)
    for (int c = 0; c < 3; ++c) fill[c] = ByteRule(sum[c] / static_cast<double>(count));
  return engine::RegionRows(*rect, [&](int y) {
    engine::RegionRuns(*region, *rect, y,
               [&](int x0, int x1) { SetPixels(*this, y, x0, x1, fill[0], fill[1], fill[2]); });
  });
}

BOOL CQvImage::RegionSpray(CRgn* region, CRect* rect, int spread) {
  if (!engine::BeginRegion(*this, rect)) return TRUE;
  spread = std::max(1, spread);
  const long long stride = Stride();
  const auto inside = [this](int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; };
  // Two draws per pixel of the region: counting each row's pixels first
  // gives the state every row starts at, and the rows (which read only
  // basePixels) run on every core. A cancel leaves the rows before it done
  // and the generator after their draws, as the serial walk does.
  const int rows = std::max(0, rect->bottom - rect->top);
  std::vector<std::uint64_t> drawsBefore(static_cast<std::size_t>(rows) + 1, 0);
  for (int i = 0; i < rows; ++i) {
    std::uint64_t count = 0;
    engine::RegionRuns(*region, *rect, rect->top + i, [&](int x0, int x1) { count += x1 - x0; });
    drawsBefore[static_cast<std::size_t>(i) + 1] = drawsBefore[static_cast<std::size_t>(i)] + 2 * count;
  }
  const int done = RunFramedItems(
      0, rows, [](int) { return PumpAndTestProcessing(); },
      [&](int i, int) {
        const int y = rect->top + i;
        crt::Generator generator(crt::Advance(0, drawsBefore[static_cast<std::size_t>(i)]));
        BYTE* out = engine::RowOf(pixels, *this, y);
        engine::RegionRuns(*region, *rect, y, [&](int x0, int x1) {
          for (int x = x0; x < x1; ++x) {
            const int dy = generator() % spread - spread / 2;
            const int dx = generator() % spread - spread / 2;
            int sx, sy;
            if (inside(x + dx, y + dy)) sx = x + dx, sy = y + dy;
            else if (inside(x + dx, y - dy)) sx = x + dx, sy = y - dy;
            else if (inside(x - dx, y + dy)) sx = x - dx, sy = y + dy;
            else if (inside(x - dx, y - dy)) sx = x - dx, sy = y - dy;
            else continue;
            const BYTE* from = basePixels + sy * stride + sx * 3;
            out[x * 3] = from[0];
            out[x * 3 + 1] = from[1];
            out[x * 3 + 2] = from[2];
          }
        });
      });
  crt::SetState(crt::Advance(0, drawsBefore[static_cast<std::size_t>(done)]));
  if (done == rows) return TRUE;
  ReportCancelled();
  return FALSE;
}
