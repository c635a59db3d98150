// The spray-move dialog's preview: the operation's rule on the picture as
// the dialog's view shows it, scaled down, with the radius and the centre
// scaled alike. Its rows run bottom first, as the operation counts them, so
// the preview is the effect on a smaller picture, not a reduced copy of it.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// direction 0 .. 5 as the dialog's list; the centre (for direction 5) in
// the view's pixels with y from its bottom row. A radius below 1 moves
// nothing. The result has the source's size and row order.
Region SprayMove(const Region& bottomUp, int direction, int radius, int centreX, int centreY);

}  // namespace preview
