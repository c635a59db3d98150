// A region's rows in the order the engine walks a layer: row 0 is the
// region's bottom row and the stride is negative, so an engine core that
// reads "stored row y" at row0 + y x stride computes on the region exactly
// what it computes on a picture of the region's pixels. Only for regions
// with at least one row.
#pragma once

#include <algorithm>

#include "effects/engine/PixelView.h"
#include "effects/previews/PreviewRegion.h"

namespace preview {

inline long long StoredStride(const Region& region) { return -3LL * region.width; }
inline const BYTE* StoredRow0(const Region& region) { return region.Row(region.height - 1); }
inline BYTE* StoredRow0(Region& region) { return region.Row(region.height - 1); }

// source as an engine rule's source block and out (of the same size) as its
// target: rows in screen order, or in the engine's order (row 0 the bottom).
inline engine::PixelView ScreenView(const Region& source, Region& out) {
  return {source.bgr.data(), out.bgr.data(), source.width, source.height, 3LL * source.width};
}
inline engine::PixelView StoredView(const Region& source, Region& out) { return ScreenView(source, out).Flipped(); }

// A region of the source's size with every byte 255 (white).
inline Region WhiteLike(const Region& source) {
  Region out(source.width, source.height);
  std::fill(out.bgr.begin(), out.bgr.end(), BYTE{255});
  return out;
}

}  // namespace preview
