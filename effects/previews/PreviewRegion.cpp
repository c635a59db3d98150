/*
 * Copies a block of a bottom-up layer into a Region, reversing the stored rows into screen order,
 * one memcpy per row.
 */
#include "effects/previews/PreviewRegion.h"

#include <cstring>

#include "platform/core/ByteRule.h"

namespace preview {

Region ExtractRegion(const BYTE* layer, int imageWidth, int imageHeight, int x0, int y0, int w,
                     int h) {
  Region region(w, h);
  if (!layer || region.Empty()) return region;
  const long long stride = RowStride(imageWidth);
  for (int y = 0; y < h; ++y) {
    // With y0 = 10 and h = 4, region rows 0, 1, 2, 3 read stored rows 13, 12, 11, 10.
    const long long storedRow = static_cast<long long>(y0) + h - 1 - y;
    std::memcpy(region.Row(y), layer + storedRow * stride + 3LL * x0, static_cast<size_t>(w) * 3);
  }
  (void)imageHeight;
  return region;
}

}  // namespace preview
