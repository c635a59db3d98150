/*
 * SingleHue computes the hue angle once and maps every three-byte pixel through hue::ReplaceHue
 * into a new region. The gradation and the hexagonal rotation both go through UpwardWork, which
 * copies the source and builds a view that reads the source and writes the copy with rows counted
 * upward; the hue cores then rewrite that copy.
 */
#include "effects/previews/HuePreviews.h"

#include "effects/engine/HueCores.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

// The source as the cores' source plane and a copy as their target, rows
// counted upward from the region's bottom row.
struct UpwardWork {
  Region out;
  engine::PixelView planes;

  // out is declared before planes, so it is fully constructed before StoredView takes it.
  explicit UpwardWork(const Region& source) : out(source), planes(StoredView(source, out)) {}
};

}  // namespace

Region SingleHue(const Region& picture, int hue) {
  // Every pixel is written by the loop, so the new region needs no copy of the picture.
  Region out(picture.width, picture.height);
  const hue::Angle angle = hue::HueAngle(hue);
  for (size_t i = 0; i < picture.bgr.size(); i += 3) hue::ReplaceHue(&picture.bgr[i], angle, &out.bgr[i]);
  return out;
}

Region HueGradation(const Region& source, int mode, int interval, int baseHue, int x0, int y0, int pictureWidth,
                    int pictureHeight) {
  static constexpr hue::Gradation kShapes[] = {hue::Gradation::Horizontal,   hue::Gradation::Vertical,
                                               hue::Gradation::LeftDiagonal, hue::Gradation::Concentric,
                                               hue::Gradation::Rotation,     hue::Gradation::RightDiagonal};
  // The range check also keeps mode inside kShapes' six entries.
  if (source.Empty() || mode < 0 || mode > 5) return source;
  UpwardWork work(source);
  // The centre row is pictureHeight - 1 - pictureHeight / 2: height 10 gives 4, height 11 gives 5.
  const hue::GradationPlace place{interval, baseHue, x0, y0, pictureWidth / 2, pictureHeight - 1 - pictureHeight / 2};
  hue::GradationPlanes(work.planes, kShapes[mode], place);
  return work.out;
}

Region HueHexRotation(const Region& source, int side, int interval, int baseHue) {
  if (source.Empty()) return source;
  UpwardWork work(source);
  hue::HexRotation(work.planes, side, interval, baseHue, engine::Rows::Plain);
  return work.out;
}

}  // namespace preview
