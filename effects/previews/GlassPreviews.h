// Previews of the glass and square-pyramid dialogs: the operations' rules
// (effects/engine/GlassCells.h) run on the region in screen order, so the
// cells are anchored at the region's top-left corner, their windows are
// mirrored at the region's edges, and each facet is the vertical mirror
// image, on screen, of the operation's. Cells cut by the region's edges are
// sorted over their part inside it.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// Facets w wide and l long; the sample slots start at 0.
Region GlassTriangles(const Region& source, int w, int l);
Region GlassRhombuses(const Region& source, int w, int l);
Region GlassHexagons(const Region& source, int w, int l);

// Diamonds bw x bl with the apex cx right of the diamond's left edge and cy
// up from its bottom vertex.
Region Pyramid(const Region& source, int bw, int bl, int cx, int cy);

}  // namespace preview
