// The part of a window's client area that waits to be repainted: the union of
// the rectangles and regions invalidated since the last paint, and whether the
// background is to be erased first.
#pragma once

#include "platform/core/Types.h"
#include "platform/gdi/CRgn.h"

class InvalidArea {
 public:
  // Invalidations are clipped to the client area (0, 0, width, height).
  void SetClientSize(int width, int height);
  CSize ClientSize() const { return client_; }

  // A null rect invalidates the whole client area.
  void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
  // A null region invalidates the whole client area.
  void InvalidateRgn(const CRgn* region, BOOL erase = TRUE);
  void ValidateRect(const CRect* rect);
  void ValidateRgn(const CRgn* region);

  bool IsEmpty() const { return region_.IsEmpty(); }
  bool NeedsErase() const { return erase_; }
  const CRgn& Region() const { return region_; }
  // Bounding box of the invalid area (all zero when none); TRUE when not empty.
  BOOL GetUpdateRect(CRect* rect) const;

  // Hands the invalid area to a paint and clears it.
  struct Update {
    CRgn region;
    bool erase = false;
  };
  Update Take();

 private:
  void Add(const CRgn& part, BOOL erase);

  CSize client_;
  CRgn region_;
  bool erase_ = false;
};
