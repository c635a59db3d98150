/*
 * Each preview copies the source and, unless the source is empty, runs the engine's glass rule
 * with the source as input and the copy as output, in screen row order. The three facet shapes
 * differ only in the GlassShape passed. Pyramid converts its apex row before calling the engine's
 * pyramid rule.
 */
#include "effects/previews/GlassPreviews.h"

#include "effects/engine/GlassCells.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

Region Glass(const Region& source, engine::GlassShape shape, int w, int l) {
  Region out = source;
  // An empty source skips the engine and returns its empty copy.
  if (!source.Empty()) engine::GlassCells(ScreenView(source, out), shape, w, l, engine::Rows::Plain);
  return out;
}

}  // namespace

Region GlassTriangles(const Region& source, int w, int l) {
  return Glass(source, engine::GlassShape::Triangles, w, l);
}

Region GlassRhombuses(const Region& source, int w, int l) {
  return Glass(source, engine::GlassShape::Diamonds, w, l);
}

Region GlassHexagons(const Region& source, int w, int l) {
  return Glass(source, engine::GlassShape::Hexagons, w, l);
}

// On screen rows the apex lies bl - cy rows below the diamond's top vertex.
Region Pyramid(const Region& source, int bw, int bl, int cx, int cy) {
  Region out = source;
  // For example, bl = 20 and cy = 5 put the apex 15 rows below the top vertex.
  if (!source.Empty()) engine::GlassPyramid(ScreenView(source, out), bw, bl, cx, bl - cy, engine::Rows::Plain);
  return out;
}

}  // namespace preview
