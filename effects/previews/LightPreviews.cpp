/*
 * Two engine paths plus a frame painter. Cloud and lines run DiffuseLight from the source into a
 * copy in screen row order; they turn degrees into radians and step progress through a per-row
 * callback. Sphere and cross laser run AddLight on a view whose rows count upward, with the colour
 * split into channels. PictureFrame paints a border band straight onto a copy, with no engine
 * call.
 */
#include "effects/previews/LightPreviews.h"

#include <vector>

#include "effects/engine/LightDiffusion.h"
#include "effects/engine/LightSources.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

Region Diffuse(const Region& source, int radius, std::span<const int> degrees, bool disc, int threshold,
               RowProgress* progress) {
  Region out = source;
  if (source.Empty()) return out;
  std::vector<double> angles;
  // Each angle is the negated degree times pi / 180 (0.00555... is 1/180); 90 becomes about
  // -1.5708.
  for (int degree : degrees) angles.push_back(-degree * 3.14159265358979 * 0.005555555555555556);
  // The callback captures progress by value, so a null progress makes each step do nothing.
  const std::function<void()> stepRow = [progress] {
    if (progress) progress->StepRow();
  };
  // The threshold is narrowed to a byte before the call.
  engine::DiffuseLight(ScreenView(source, out), radius, static_cast<BYTE>(threshold), angles, disc,
                       engine::GlowPrecision::Extended, engine::Rows::Plain, stepRow);
  return out;
}

Region Light(const Region& picture, engine::LightShape shape, int cx, int cy, int spread, int size,
             COLORREF colour) {
  Region out = picture;
  if (picture.Empty()) return out;
  engine::AddLight(StoredView(picture, out), shape, cx, cy, spread, size, GetRValue(colour), GetGValue(colour),
                   GetBValue(colour), engine::Rows::Plain);
  return out;
}

}  // namespace

Region LightCloud(const Region& source, int radius, int threshold, RowProgress* progress) {
  // The cloud passes an empty angle list and sets the disc flag.
  return Diffuse(source, radius, {}, true, threshold, progress);
}

Region LightLines(const Region& source, int radius, std::span<const int> degrees, int threshold,
                  RowProgress* progress) {
  return Diffuse(source, radius, degrees, false, threshold, progress);
}

Region LightSphere(const Region& picture, int cx, int cy, int spread, int size, COLORREF colour) {
  return Light(picture, engine::LightShape::Sphere, cx, cy, spread, size, colour);
}

Region LightCrossLaser(const Region& picture, int cx, int cy, int spread, int size, COLORREF colour) {
  return Light(picture, engine::LightShape::CrossLaser, cx, cy, spread, size, colour);
}

Region PictureFrame(const Region& picture, int b, COLORREF colour) {
  Region out = picture;
  const int w = picture.width, h = picture.height;
  for (int row = 0; row < h; ++row) {
    const int y = h - 1 - row;  // counted up from the bottom row
    // With h = 100 and b = 5, rows counted from the bottom 0..4 and 96..99 are in the band: five
    // at the bottom, four at the top.
    const bool rowInBand = y < b || y > h - b;
    BYTE* p = out.Row(row);
    for (int x = 0; x < w; ++x, p += 3) {
      // Columns follow the same rule; with w = 100 and b = 5, columns 0..4 and 96..99 are painted.
      if (!rowInBand && x >= b && x <= w - b) continue;
      // The colour is written blue, green, red, in the pixel's stored byte order.
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  }
  return out;
}

}  // namespace preview
