// A bitmap that a memory device context draws on: it owns its Surface.
#pragma once

#include "platform/core/Types.h"
#include "platform/gdi/Surface.h"

class CDC;

class CBitmap {
 public:
  CBitmap() = default;

  // A width x height bitmap (black) that can be selected into a memory DC
  // made compatible with dc. Every surface here is 24-bit, so dc only has to
  // exist.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL DeleteObject();

  CSize GetSize() const { return CSize(surface_.Width(), surface_.Height()); }
  Surface& GetSurface() { return surface_; }
  const Surface& GetSurface() const { return surface_; }

 private:
  Surface surface_;
};
