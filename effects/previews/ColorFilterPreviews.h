// The colour filter dialog's previews: the two-colour filter, the fourteen
// gradations and the five fade-outs on the whole picture scaled to the
// dialog's frame (black margin included), in screen order. They run the
// engine operations' own row cores (GradationCores.h) on the scaled picture,
// with three documented differences: every width, height, centre and reach
// is the scaled picture's; the gradations sum the luminance blue first, so a
// channel may differ from the result by one level; and the centres are
// taken in rows counted from the top, the middle at (w / 2, h / 2) and the
// corners at 0 or at w and h, one pixel beyond the picture where the result
// uses its last column and bottom row. The two-colour prints preview the
// continuous two-colour filter.
#pragma once

#include "effects/previews/PreviewRegion.h"
#include "platform/core/Types.h"

namespace preview {

struct ColourFilterSettings {
  int mode = 1;           // 1 .. 23, as the dialog's modes
  COLORREF first = 0;     // the light, start or centre colour (0x00BBGGRR)
  COLORREF second = 0;    // the dark, end or outer colour, the fade colour
  double bias = 0.0;      // slider position x 0.01
  bool blackBase = false;  // the gradations: black base, else white base
};

// The effect of the mode on the picture; other modes leave it as it is.
Region ColourFilter(const Region& picture, const ColourFilterSettings& settings);

}  // namespace preview
