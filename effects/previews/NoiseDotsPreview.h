// The add-noise dialog's preview: dots of the noise colour painted over the
// region, placed from the region's top-left pixel (not from the picture), so
// moving the region does not move them. A dot at (x, y) covers size x size
// pixels from (x, y) to the right and downward, cut at the region's edges.
//   grid: a dot every coarseness columns and rows from (0, 0);
//   random: the program's generator seeded with 0, one number per pixel of
//     the region, rows from the top, and a dot where it is 0 modulo the
//     coarseness.
// A size below 1 paints nothing; so does a coarseness below 1, which has no
// grid step or modulus.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

void PaintNoiseDots(Region& region, BYTE red, BYTE green, BYTE blue, int size, int coarseness,
                    bool random);

}  // namespace preview
