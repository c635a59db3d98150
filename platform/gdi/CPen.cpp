// Pens and the stock pens.
#include "platform/gdi/CPen.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  style_ = style;
  width_ = width;
  color_ = color;
  return TRUE;
}

// Resetting to a default-constructed pen gives a solid black pen one pixel wide.
BOOL CPen::DeleteObject() {
  *this = CPen();
  return TRUE;
}

// Unknown indices give null; the three pens are statics shared by every caller.
CPen* GetStockPen(int index) {
  static CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  static CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  static CPen none(PS_NULL, 1, RGB(0, 0, 0));
  switch (index) {
    case BLACK_PEN: return &black;
    case WHITE_PEN: return &white;
    case NULL_PEN: return &none;
    default: return nullptr;
  }
}
