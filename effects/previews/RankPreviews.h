// Neighbourhood previews: the brightness maximum and minimum dialog's, and
// the enhancement dialog's skin, illustration and noise-removal previews.
// Each runs the engine's own computation with the region standing for the
// picture, so on a region that is the whole picture it gives the effect's
// bytes; elsewhere the neighbourhoods stop (or are mirrored) at the region's
// edges instead of the picture's.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// Per channel the largest (maximum) or smallest value over the shape (0 ..
// 8) of the radius, neighbours outside the region skipped. Another shape
// gives the region unchanged.
Region BrightnessExtremes(const Region& source, int radius, int shape, bool maximum);

// Skin and illustration smoothing: each channel pulled toward the median of
// its (2 radius + 1)^2 window by the strength (1 .. 255).
Region RetouchMedian(const Region& source, int radius, int strength);

// Noise removal: a pixel with a channel further than threshold from its
// median takes the three medians.
Region RetouchNoiseRemoval(const Region& source, int radius, int threshold);

}  // namespace preview
