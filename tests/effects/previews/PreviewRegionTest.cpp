/*
 * Checks that ExtractRegion copies a box of a layer stored bottom row first into a region in
 * screen order, with the rows flipped, and that a zero-width box or a null layer gives no pixels
 * or only zero bytes.
 */
#include "effects/previews/PreviewRegion.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ByteRule.h"

namespace {

// A 5 x 4 layer whose pixel (x, stored row y) holds x, y, x + 10 * y.
std::vector<BYTE> NumberedLayer(int width, int height) {
  const long long stride = RowStride(width);
  // Each row is RowStride bytes; the bytes past the 3 x width pixel bytes keep 0xEE.
  std::vector<BYTE> layer(static_cast<size_t>(stride * height), 0xEE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = layer.data() + y * stride + 3 * x;
      p[0] = static_cast<BYTE>(x);
      p[1] = static_cast<BYTE>(y);
      p[2] = static_cast<BYTE>(x + 10 * y);
    }
  return layer;
}

TEST(PreviewRegion, ExtractTurnsStoredRowsIntoScreenOrder) {
  const std::vector<BYTE> layer = NumberedLayer(5, 4);
  // The box starts at (1, 1) and is 3 wide and 2 high, so it covers columns 1 to 3 of stored rows
  // 1 and 2.
  const preview::Region r = preview::ExtractRegion(layer.data(), 5, 4, 1, 1, 3, 2);
  ASSERT_EQ(r.width, 3);
  ASSERT_EQ(r.height, 2);
  // Screen row 0 is the upper stored row (2), screen row 1 the lower (1).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const BYTE* p = r.At(x, y);
      EXPECT_EQ(p[0], x + 1);
      EXPECT_EQ(p[1], 2 - y);
      // Screen pixel (0, 0) comes from stored pixel (1, 2), so its red byte is 1 + 20 = 21.
      EXPECT_EQ(p[2], x + 1 + 10 * (2 - y));
    }
}

TEST(PreviewRegion, EmptyRegionHasNoPixels) {
  const std::vector<BYTE> layer = NumberedLayer(2, 2);
  EXPECT_TRUE(preview::ExtractRegion(layer.data(), 2, 2, 0, 0, 0, 2).bgr.empty());
  // A null layer still gives the 2 x 2 size, with 12 bytes all zero.
  EXPECT_TRUE(preview::ExtractRegion(nullptr, 2, 2, 0, 0, 2, 2).bgr == std::vector<BYTE>(12, 0));
}

}  // namespace
