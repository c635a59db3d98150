#include "effects/previews/MosaicPreviews.h"

#include "effects/engine/ChocolateTile.h"
#include "effects/engine/MosaicCores.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

using engine::Anchor;
using engine::Rows;

// The source as the cores' source plane and a copy of it as their target,
// both in screen order.
struct Work {
  Region out;
  engine::PixelView planes;

  explicit Work(const Region& source) : out(source), planes(ScreenView(source, out)) {}
};

// The knit patterns of the weave: their button indices.
constexpr int kKnit1 = 8, kKnit2 = 9;

void NormalMosaic(const engine::PixelView& p, int w, int l) {
  for (int y = 0; y < p.height; y += l)
    for (int x = 0; x < p.width; x += w) engine::PaintMeanBox(p, x, y, w, l);
}

// Bands of w x l tiles every 2P rows from row 0 and, shifted left by half a
// tile, from row P; gx columns between tiles and gy rows under each band
// keep their colour.
void ShiftedMosaic(const engine::PixelView& p, int w, int l, int gx, int gy) {
  const int period = l + gy;
  for (int odd = 0; odd < 2; ++odd)
    for (int y = odd * period; y < p.height; y += 2 * period)
      for (int x = odd ? -(w / 2) : 0; x < p.width; x += w + gx) engine::PaintMeanBox(p, x, y, w, l);
}

// Chocolate (k = 1) or brick (k = 2) tiles in bands from the region's top,
// band b starting (b mod k) x (w / k) + w left of the edge. The tile core
// counts its rows from the bottom, so it runs on the region seen bottom-up,
// and paints the light top bevel before the dark bottom one. A tile wholly
// left of the region writes nothing.
void ChocolateMosaic(const engine::PixelView& p, int k, int w, int l, int bevel, int shade) {
  const engine::PixelView up = p.Flipped();
  for (int y = 0; y < p.height; y += l) {
    const int b = y / l;
    for (int x = -((b % k) * (w / k) + w); x < p.width; x += w)
      if (x + w > 0) engine::PaintChocolateTile(up, x, p.height - y - l, w, l, bevel, shade, shade, false);
  }
}

}  // namespace

Region CircleMosaic(const Region& source, int radius, int squareness) {
  Work work(source);
  if (!source.Empty()) engine::CircleMosaic(work.planes, radius, squareness, Anchor::RegionTop, Rows::Plain);
  return work.out;
}

Region Beads(const Region& source, int radius, double light, double shade, int squareness, bool doubleLayer) {
  Work work(source);
  if (!source.Empty())
    engine::BeadsMosaic(work.planes, radius, light, shade, squareness, doubleLayer, Rows::Plain);
  return work.out;
}

Region Mosaic(const Region& source, int mode, int tileWidth, int tileLength, int gapX, int gapY) {
  Work work(source);
  if (source.Empty() || tileWidth < 1 || tileLength < 1) return work.out;
  switch (mode) {
    case 1:
      NormalMosaic(work.planes, tileWidth, tileLength);
      break;
    case 2:
      ShiftedMosaic(work.planes, tileWidth, tileLength, 0, 0);
      break;
    case 3:
      ShiftedMosaic(work.planes, tileWidth, tileLength, gapX, gapY);
      break;
    case 4:
    case 5:
      ChocolateMosaic(work.planes, mode == 4 ? 1 : 2, tileWidth, tileLength, gapX, gapY);
      break;
    default:
      break;
  }
  return work.out;
}

Region TileMosaic(const Region& source, int mode, int side) {
  Work work(source);
  if (source.Empty() || mode < 0 || mode > 2) return work.out;
  const engine::PolygonTiling tilings[] = {engine::PolygonTiling::Triangles, engine::PolygonTiling::Rhombuses,
                                           engine::PolygonTiling::Hexagons};
  engine::PolygonMosaic(work.planes, side, tilings[mode], Rows::Plain);
  return work.out;
}

Region RandomShapeMosaic(const Region& source, int mode, int columns, int rows) {
  Work work(source);
  if (source.Empty() || (mode != 0 && mode != 1)) return work.out;
  engine::RandomPolygonMosaic(work.planes, columns, rows, mode == 0, Rows::Plain);
  return work.out;
}

Region Crystal(const Region& source, int radius, double light, double shade, bool upward) {
  Work work(source);
  // Seen from the top, the result's upward crystal is the one whose second
  // pass climbs from the region's top row downward on the screen.
  if (!source.Empty()) engine::CrystalMosaic(work.planes, radius, light, shade, upward, Rows::Plain);
  return work.out;
}

Region Weave(const Region& source, int radius, double light, double shade, int patternCode) {
  Work work(source);
  // The region's rows run down the screen, the patterns count dy upward.
  if (!source.Empty()) engine::WeaveMosaic(work.planes, radius, light, shade, patternCode, -1, Rows::Plain);
  return work.out;
}

Region Cylinder(const Region& source, int width, int length, double light, double shade, bool across,
                int feedStep, bool columnCourses) {
  Work work(source);
  if (!source.Empty())
    engine::CylinderMosaic(work.planes, width, length, light, shade, across, feedStep, columnCourses,
                           Anchor::RegionTop, Rows::Plain);
  return work.out;
}

int WeavePatternCode(int index) {
  // 右から, 左から, 上から, 下から, 左右１, 左右２, 上下１, 上下２, 編目１,
  // 編目２, 球面, 四角錘.
  static constexpr int kCodes[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};
  return index >= 0 && index < 12 ? kCodes[index] : 0;
}

double WeaveShadeFactor(int index, int shade) {
  if (index == kKnit1 || index == kKnit2) return static_cast<double>(shade) / 255;
  return shade * 0.1;
}

double WeavePreviewShadeFactor(int index, int shade) {
  if (index == kKnit1 || index == kKnit2) return shade * 0.00392156862745098;
  return shade * 0.1;
}

}  // namespace preview
