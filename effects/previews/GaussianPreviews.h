// Gaussian previews of the blur dialog and the detail preview of the
// enhancement dialog. Both blur with the region's own pixels only: the
// windows stop at the region's edges, so toward the outside the preview is
// less blurred than the full effect.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

enum class GaussianAxes { kBoth, kRows, kColumns };

// The whole-picture gaussian blur's passes (engine::GaussianPass) with the
// region standing for the picture: rows, then columns of the row-blurred
// bytes, or one of the two. sigma is the slider position in pixels. The
// region's rows count down the screen, so a column's samples are added from
// its top; the full effect adds them from the picture's bottom row up, and
// where a window is cut by an edge the two orders can truncate a flat area
// to different levels.
Region Gaussian(const Region& source, double sigma, GaussianAxes axes);

// Detail enhancement: the retouch gaussian of sigma over rows and then
// columns (weights exp(-d^2 / (2 sigma^2)) for |d| <= 3 sigma, renormalised at
// the region's edges), each pass stored as bytes; then (1 + amount) x v -
// amount x blurred; then each channel shifted back to the region's mean.
// Unlike the full effect, which keeps the unrounded column sum for the
// unsharp step, the preview takes the blurred byte; and its column sums add
// the region's rows from the top down, where the effect adds the picture's
// from the bottom up.
Region Detail(const Region& source, int sigma, float amount);

}  // namespace preview
