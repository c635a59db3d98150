// Dialog units to pixels with fixed base units 6 x 12, whatever font is in
// use, so every dialog, preview box and red frame has the same size on every
// machine: x px = dlu * 6 / 4, y px = dlu * 12 / 8, rounded as MulDiv rounds
// (halves away from zero).
#pragma once

#include "platform/core/Types.h"

namespace ui {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;

inline int DluToPixelsX(int dlu) { return MulDiv(dlu, kBaseUnitX, 4); }
inline int DluToPixelsY(int dlu) { return MulDiv(dlu, kBaseUnitY, 8); }

// A template rectangle (x, y, cx, cy in dialog units) in pixels; each value
// is converted on its own.
inline CRect DluRectToPixels(int x, int y, int cx, int cy) {
  const int left = DluToPixelsX(x);
  const int top = DluToPixelsY(y);
  return CRect(left, top, left + DluToPixelsX(cx), top + DluToPixelsY(cy));
}

}  // namespace ui
