// Previews of the tone dialog's four corrections on a region in screen
// order. Brightness, posterization and two-tone run the image operations'
// own per-byte maps and rows (orientation plays no part in a point
// operation); the contrast preview has arithmetic of its own:
// (255 / (255 - p - p)) x (c - p) in double precision, the factor formed
// first, limited to 0 .. 255 and then truncated (so p = 100 maps 155 to
// 255, the factor times 55 rounding just above it).
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// p in -100 .. 100; 0 leaves the region as it is.
Region Contrast(const Region& source, int p);
// Each channel plus p, limited to 0 .. 255.
Region Brightness(const Region& source, int p);
// levels in 2 .. 10 (at least 1): each byte becomes the upper limit of its level.
Region Posterize(const Region& source, int levels);
// White where the grey value is above the threshold, black elsewhere.
Region TwoTone(const Region& source, int threshold);

}  // namespace preview
