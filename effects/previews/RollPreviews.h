// Previews of the roll and rotate dialog, computed on the whole picture
// scaled to fit its frame (w' x h', screen order) rather than on a region.
//
// The rolls run the operations' own places (effects/engine/RollCore.h) on
// the scaled picture with the arguments the command computes from the full
// size: shading = (-shift / L) x 30, turn = trunc(angle x L / 360), L the
// full width (horizontal) or height (vertical). On the scaled picture the
// radius is trunc(w' / 2pi) (or h'), the turn trunc(s x turn) in single
// precision, and each depth is divided by s before it is multiplied by the
// shading, so the shade matches the full-size result. Rows count from the
// top; the output is 2r' x h' or w' x 2r'.
//
// The rotations have arithmetic of their own: the picture turned like a
// card about its vertical (horizontal) centre line by theta = angle x pi /
// 180, d = w' / 2 (h' / 2, integer division), margin m = d - trunc(d cos
// theta) of background on both sides; place c in between takes source
// trunc(d -+ (d - c) / cos theta) and gains (d - u) sin theta k levels,
// k = 10 shade / w' (horizontal) or -10 shade / h' (vertical), in double
// precision, limited to 0 .. 255 and then truncated. Output w' x h'.
//
// Each answers an empty region when the scaled picture, or a roll's radius,
// is empty: the dialog then draws nothing.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// shift -100 .. 100, angle 0 .. 360 degrees; fullWidth / fullHeight: the
// image's size; scale: the thumbnail's scale s.
Region RollHorizontal(const Region& scaled, float scale, int fullWidth, int shift, int angle);
Region RollVertical(const Region& scaled, float scale, int fullHeight, int shift, int angle);

// shade 0 .. 100, angle -89 .. 89 degrees, background 0x00BBGGRR.
Region RotateHorizontal(const Region& scaled, int shade, int angle, COLORREF background);
Region RotateVertical(const Region& scaled, int shade, int angle, COLORREF background);

}  // namespace preview
