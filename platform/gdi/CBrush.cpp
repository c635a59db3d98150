// Brushes and the stock brushes.
#include "platform/gdi/CBrush.h"

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  hollow_ = false;
  color_ = color;
  return TRUE;
}

// Resets to a default-constructed brush: solid white, not hollow.
BOOL CBrush::DeleteObject() {
  *this = CBrush();
  return TRUE;
}

// A hollow brush keeps the default white colour; fillers check IsHollow before using it.
CBrush CBrush::Hollow() {
  CBrush b;
  b.hollow_ = true;
  return b;
}

// Each stock brush is made once, on the first call, and lives until exit, so callers must not
// delete it; an unknown index gives null.
CBrush* GetStockBrush(int index) {
  static CBrush white(RGB(255, 255, 255));
  static CBrush lightGray(RGB(192, 192, 192));
  static CBrush gray(RGB(128, 128, 128));
  static CBrush darkGray(RGB(64, 64, 64));
  static CBrush black(RGB(0, 0, 0));
  static CBrush hollow = CBrush::Hollow();
  switch (index) {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &lightGray;
    case GRAY_BRUSH: return &gray;
    case DKGRAY_BRUSH: return &darkGray;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &hollow;
    default: return nullptr;
  }
}
