// Bevelled and cylinder tile mosaics: tiles of w x l pixels laid in courses
// (rows of tiles, or columns for the Alt forms), course k shifted back by an
// amount that repeats every `feed` courses; one row frame per course. The
// chocolate tile (ChocolateTile.h) is the truncated integer mean with a
// light and a dark bevel; the cylinder tile is mean + light - E x shade by
// the byte rule, E the distance from the tile's middle column (across) or
// middle row, the mean in double precision. Only pixels inside the image are
// read or written.
#include <cstdlib>

#include "effects/engine/ChocolateTile.h"
#include "effects/engine/EffectFrame.h"
#include "effects/engine/MosaicCores.h"

namespace {

void PaintCylinderTile(const engine::PixelView& planes, int x0, int y0, int w, int l, double light, double shade,
                       bool across) {
  const engine::TileBox box = engine::SumTileBox(planes, x0, y0, w, l);
  if (box.IsEmpty()) return;
  const int xs = box.xs, xe = box.xe, ys = box.ys, ye = box.ye;
  const double count = static_cast<double>(xe - xs) * (ye - ys);
  double base[3];
  for (int c = 0; c < 3; ++c) base[c] = static_cast<double>(box.sum[c]) / count + light;
  for (int y = ys; y < ye; ++y) {
    BYTE* p = planes.TargetRow(y) + xs * 3;
    const int j = y - y0;
    for (int x = xs; x < xe; ++x, p += 3) {
      const int e = across ? std::abs(x - x0 - w / 2) : std::abs(j - l / 2);
      for (int c = 0; c < 3; ++c) p[c] = ByteRule(base[c] - e * shade);
    }
  }
}

}  // namespace

namespace engine {

void CylinderMosaic(const PixelView& p, int tileWidth, int tileLength, double light, double shade, bool across,
                    int feed, bool columnCourses, Anchor anchor, Rows rows) {
  if (tileWidth < 1 || tileLength < 1 || feed < 1) return;
  const int w = tileWidth, l = tileLength;
  // The result shifts each course back by its share of a tile; a preview
  // from the region's top shifts it forward from one tile before the edge,
  // so that the stagger runs the same way on the screen.
  const auto start = [anchor](int shift, int tile) { return anchor == Anchor::RegionTop ? shift - tile : -shift; };
  // A tile writes only its own box and reads only the source, and the tiles
  // of a course, like the courses, never share a pixel: the courses run on
  // every core, each after its row frame.
  if (!columnCourses) {
    const int courses = static_cast<int>((static_cast<long long>(p.height) + l - 1) / l) + 1;
    RunFramedItems(
        0, courses,
        [&](int) {
          const OptionalRowFrame frame(rows, l);
          return true;
        },
        [&](int k, int) {
          const int y0 = k * l;
          for (int x0 = start(((k % feed) * w) / feed, w); x0 < p.width + w; x0 += w)
            PaintCylinderTile(p, x0, y0, w, l, light, shade, across);
        });
    return;
  }
  // A picture narrower than one tile has no whole column to divide by; each
  // column then steps the bar by the height.
  const int columns = p.width / w;
  const int step = columns > 0 ? static_cast<int>(p.height / static_cast<double>(columns)) : p.height;
  const int courses = static_cast<int>((static_cast<long long>(p.width) + w - 1) / w) + 1;
  RunFramedItems(
      0, courses,
      [&](int) {
        const OptionalRowFrame frame(rows, step);
        return true;
      },
      [&](int k, int) {
        const int x0 = k * w;
        for (int y0 = start((k % feed) * (l / feed), l); y0 < p.height + l; y0 += l)
          PaintCylinderTile(p, x0, y0, w, l, light, shade, across);
      });
}

}  // namespace engine

void CQvImage::MosaicChocolate(int tileWidth, int tileLength, int bevel, int lightAmount, int darkAmount,
                               int feed) {
  if (!engine::BeginEffect(*this) || tileWidth < 1 || tileLength < 1 || feed < 1) return;
  const engine::PixelView planes = engine::LayerView(*this);
  for (int y0 = 0; y0 < height; y0 += tileLength) {
    RowFrame frame(tileLength);
    const int k = y0 / tileLength;
    for (int x0 = -(k % feed) * (tileWidth / feed); x0 < width; x0 += tileWidth)
      engine::PaintChocolateTile(planes, x0, y0, tileWidth, tileLength, bevel, lightAmount, darkAmount);
  }
}

void CQvImage::MosaicChocolateAlt(int tileWidth, int tileLength, int bevel, int lightAmount,
                                  int darkAmount, int feed) {
  if (!engine::BeginEffect(*this) || tileWidth < 1 || tileLength < 1 || feed < 1) return;
  const engine::PixelView planes = engine::LayerView(*this);
  const int step = width > 0 ? static_cast<int>(static_cast<double>(height) * tileWidth / width) : 0;
  for (int x0 = 0; x0 < width; x0 += tileWidth) {
    RowFrame frame(step);
    const int k = x0 / tileWidth;
    for (int y0 = -(k % feed) * (tileLength / feed); y0 < height; y0 += tileLength)
      engine::PaintChocolateTile(planes, x0, y0, tileWidth, tileLength, bevel, lightAmount, darkAmount);
  }
}

void CQvImage::MosaicCylinder(int tileWidth, int tileLength, double light, double shade, bool across,
                              int feed) {
  if (!engine::BeginEffect(*this)) return;
  engine::CylinderMosaic(engine::LayerView(*this), tileWidth, tileLength, light, shade, across, feed, false,
                         engine::Anchor::ImageBottom, engine::Rows::Framed);
}

void CQvImage::MosaicCylinderAlt(int tileWidth, int tileLength, double light, double shade, bool across,
                                 int feed) {
  if (!engine::BeginEffect(*this)) return;
  engine::CylinderMosaic(engine::LayerView(*this), tileWidth, tileLength, light, shade, across, feed, true,
                         engine::Anchor::ImageBottom, engine::Rows::Framed);
}
