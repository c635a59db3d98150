// The glass-cell and square-pyramid rules over a pair of pixel blocks: the
// CQvImage operations run them on their layers (rows counting up from the
// picture's bottom, one row frame per band), the glass and pyramid dialogs'
// previews on their screen-order regions (plain rows). Cells are laid from
// row 0 and column 0 of the blocks, windows mirrored at the blocks' edges,
// polygons tested in the blocks' own row order; so a preview's lattice is
// anchored at its region's top-left corner and its cells are the vertical
// mirror images, on screen, of the operation's.
#pragma once

#include "effects/engine/PixelView.h"

namespace engine {

enum class GlassShape { Triangles, Diamonds, Hexagons };

// Cells w wide and l long; the sample slots start at 0 and keep, for a slot
// with no position inside, the value of an earlier cell. A width below 1, or
// a length below 1 (below 2 for hexagons, whose band step would not
// advance), paints nothing.
void GlassCells(const PixelView& v, GlassShape shape, int w, int l, Rows rows);

// Diamonds a x b split into four faces at the apex, apexX columns right of
// the diamond's box and apexRow rows after its first row in memory order.
// A width below 1 or a height below 2 paints nothing.
void GlassPyramid(const PixelView& v, int a, int b, int apexX, int apexRow, Rows rows);

}  // namespace engine
