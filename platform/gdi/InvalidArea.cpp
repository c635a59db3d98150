// Bookkeeping of the area of a window that waits to be repainted.
#include "platform/gdi/InvalidArea.h"

// Shrinking the client area drops invalid parts that now lie outside it; if nothing remains, the
// erase request is dropped too.
void InvalidArea::SetClientSize(int width, int height) {
  client_ = CSize(width, height);
  CRgn clientRgn;
  clientRgn.CreateRectRgn(0, 0, width, height);
  region_.CombineRgn(&region_, &clientRgn, RGN_AND);
  if (region_.IsEmpty()) erase_ = false;
}

void InvalidArea::Add(const CRgn& part, BOOL erase) {
  CRgn clipped;
  clipped.CreateRectRgn(0, 0, client_.cx, client_.cy);
  // A part is clipped to the client area first. A part wholly outside returns before it can grow
  // the area or set erase.
  clipped.CombineRgn(&clipped, &part, RGN_AND);
  if (clipped.IsEmpty()) return;
  region_.CombineRgn(&region_, &clipped, RGN_OR);
  // erase only ever turns on here, so a later FALSE never cancels an earlier TRUE.
  if (erase) erase_ = true;
}

void InvalidArea::InvalidateRect(const CRect* rect, BOOL erase) {
  CRgn part;
  if (rect == nullptr) part.CreateRectRgn(0, 0, client_.cx, client_.cy);
  else part.CreateRectRgnIndirect(*rect);
  Add(part, erase);
}

void InvalidArea::InvalidateRgn(const CRgn* region, BOOL erase) {
  if (region == nullptr) {
    InvalidateRect(nullptr, erase);
    return;
  }
  Add(*region, erase);
}

// A null rectangle validates everything and clears the erase request.
void InvalidArea::ValidateRect(const CRect* rect) {
  if (rect == nullptr) {
    region_.CreateEmpty();
    erase_ = false;
    return;
  }
  CRgn part;
  part.CreateRectRgnIndirect(*rect);
  ValidateRgn(&part);
}

void InvalidArea::ValidateRgn(const CRgn* region) {
  if (region == nullptr) {
    ValidateRect(nullptr);
    return;
  }
  region_.CombineRgn(&region_, region, RGN_DIFF);
  if (region_.IsEmpty()) erase_ = false;
}

BOOL InvalidArea::GetUpdateRect(CRect* rect) const {
  CRect box;
  // GetRgnBox gives an all-zero box when the area is empty.
  region_.GetRgnBox(&box);
  if (rect != nullptr) *rect = box;
  return region_.IsEmpty() ? FALSE : TRUE;
}

// The area is copied out, then emptied with erase off, so the next batch of invalidations starts
// fresh.
InvalidArea::Update InvalidArea::Take() {
  Update u;
  u.region.CopyRgn(&region_);
  u.erase = erase_;
  region_.CreateEmpty();
  erase_ = false;
  return u;
}
