// The previews of the blinds and button dialogs. The blinds run the
// engine's ramp on the region, its phases counted from the region's edges
// (so the stripes have the result's width and ramp, their phase following
// the region's place), with the ramp's product formed exactly. The button
// relief runs on the whole picture scaled to fit, its right and top bands
// one pixel narrower than the left and bottom ones.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// Blinds in the dialog's mode: 0 horizontal, 1 vertical, 2 left diagonal, 3
// right diagonal (step1), 4 vertical then horizontal, 5 left then right
// diagonal (step1, then step2 on the first pass's result). Steps are the
// shade sliders times 0.1. Any other mode, or a width below 1, returns the
// source unchanged.
Region Blinds(const Region& source, int mode, int width, double step1, double step2);

// The button relief of the given band height, side brightness (left +,
// right -) and top brightness (top +, bottom -) on the picture.
Region ButtonRelief(const Region& source, int height, int side, int top);

}  // namespace preview
