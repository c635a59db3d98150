#include "effects/previews/SprayMovePreview.h"

#include <gtest/gtest.h>

#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;


// The view's pixels, bottom row first, are the picture the operation works
// on: the preview is the operation on that smaller picture.
TEST(SprayMovePreview, IsTheOperationOnTheViewsPixels) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  const previewtest::Size sizes[] = {{1, 1}, {2, 3}, {17, 9}, {40, 31}};
  for (const auto& size : sizes)
    for (int direction = 0; direction < 6; ++direction)
      for (int radius : {1, 3, 30}) {
        const Region view = previewtest::RandomRegion(size.width, size.height, 13u * direction + radius);
        CQvImage img;
        previewtest::PictureOfRows(img, view);
        const int cx = size.width / 3, cy = size.height + 2;  // a centre may lie outside
        switch (direction) {
          case 0: img.SprayMove0(radius); break;
          case 1: img.SprayMove1(radius); break;
          case 2: img.SprayMove2(radius); break;
          case 3: img.SprayMove3(radius); break;
          case 4: img.SprayMove4(radius); break;
          default: img.SprayMove5(radius, cx, cy); break;
        }
        const Region shown = preview::SprayMove(view, direction, radius, cx, cy);
        EXPECT_TRUE(previewtest::Same(previewtest::RowsOfPixels(img), shown)) << "direction " << direction;
        EXPECT_TRUE(previewtest::Same(shown, preview::SprayMove(view, direction, radius, cx, cy)));
      }
  // A radius scaled below one pixel moves nothing.
  const Region view = previewtest::RandomRegion(20, 10, 5);
  for (int direction = 0; direction < 6; ++direction)
    EXPECT_TRUE(previewtest::Same(view, preview::SprayMove(view, direction, 0, 3, 3)));
}
