// Previews of the light dialogs. The light diffusions run the operations'
// rule (effects/engine/LightDiffusion.h) on the region in screen order, in
// extended precision as the dialogs compute it: a bright pixel outside the
// region casts no glow into it, and each slider angle is negated, since the
// region's rows run down where the picture's run up, so a line leans on
// screen as the operation's does. The lights and the frame work on the light
// source dialog's scaled picture, rows counted up from its bottom row.
#pragma once

#include <span>

#include "effects/previews/PreviewRegion.h"
#include "platform/core/Types.h"

namespace preview {

// Every pixel with a channel at or above the threshold glows over the open
// disc of the radius; progress, when given, steps once per row.
Region LightCloud(const Region& source, int radius, int threshold, RowProgress* progress = nullptr);
// The same along the lines of the angles in degrees as the sliders give
// them (positive rises to the right).
Region LightLines(const Region& source, int radius, std::span<const int> degrees, int threshold,
                  RowProgress* progress = nullptr);

// The lights of the light-source dialog on its picture: the centre (cx, cy)
// with cy counted up from the picture's bottom row, the spread and the size
// in the picture's pixels, the colour 0x00BBGGRR.
Region LightSphere(const Region& picture, int cx, int cy, int spread, int size, COLORREF colour);
Region LightCrossLaser(const Region& picture, int cx, int cy, int spread, int size, COLORREF colour);

// The frame of width b: columns x < b and x > width - b, rows (counted up)
// y < b and y > height - b take the colour, so the left and bottom bands are
// b pixels wide and the right and top ones b - 1.
Region PictureFrame(const Region& picture, int b, COLORREF colour);

}  // namespace preview
