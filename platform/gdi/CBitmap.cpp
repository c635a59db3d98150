// Bitmaps for memory device contexts.
#include "platform/gdi/CBitmap.h"

// dc is only checked for null; a negative size fails and leaves the surface as it was.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  if (dc == nullptr || width < 0 || height < 0) return FALSE;
  surface_.Resize(width, height);
  return TRUE;
}

BOOL CBitmap::DeleteObject() {
  surface_.Resize(0, 0);
  return TRUE;
}
