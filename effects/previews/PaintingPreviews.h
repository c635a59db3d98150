// Previews of the painting and Japanese-paper dialogs. Each channel of each
// pixel takes the value of a rank among its (2r + 1)^2 window, a cell
// outside the region replaced by its mirror through the pixel, then its
// left-right mirror, then its top-bottom mirror (the rank core of the
// painting operation, effects/engine/RankWindow.h); the value is shown as it
// is, without the operation's push toward the pixel's own value. Where no
// mirror lies inside (a region narrower or lower than the window) the cell
// is read at the nearest position inside the region.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// The rank is held below the window's size.
Region Painting(const Region& source, int radius, int rank);

// The spray of the roughness on the region (seeded with 0, as the spray
// operation), then the rank; a rank not below the window's size leaves the
// sprayed region as it is, as the operation leaves the picture.
Region JapanesePaper(const Region& source, int radius, int rank, int roughness);

}  // namespace preview
