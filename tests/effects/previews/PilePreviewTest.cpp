#include "effects/previews/PilePreview.h"

#include <gtest/gtest.h>

#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::PileRoutine;
using preview::Region;


namespace {

// The vertical routine with the other ramp, which the preview runs on its
// top-down rows; a horizontal routine is its own.
PileRoutine ScreenTwin(PileRoutine r) {
  const PileRoutine pairs[][2] = {
      {&CQvImage::PileVertical, &CQvImage::PileVerticalAlt},
      {&CQvImage::BrightnessPileVertical, &CQvImage::BrightnessPileVerticalAlt},
  };
  for (const auto& p : pairs) {
    if (r == p[0]) return p[1];
    if (r == p[1]) return p[0];
  }
  return r;
}

}  // namespace

// The routines and arguments of each mode are checked against the commands'
// table with the commands; here only what the preview adds.
TEST(PilePreview, TheRandomTilesTakeTheirStepFromTheThirdSlider) {
  EXPECT_EQ(preview::PileCallFor(0, 0, 2, 100, 1).step, 10.0);
  EXPECT_EQ(preview::PileCallFor(4, 0, 2, 7, 100).step, 10.0);
  EXPECT_EQ(preview::PileCallFor(4, 0, 2, 7, 100).band, 7);
  EXPECT_TRUE(preview::PileCallFor(12, 0, 10, 10, 10).routine == nullptr);
  EXPECT_TRUE(preview::PileCallFor(-1, 0, 10, 10, 10).routine == nullptr);
}

TEST(PilePreview, OnStoredRowsThePreviewIsItsRoutineOrItsVerticalTwin) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  const previewtest::Size sizes[] = {{1, 1}, {3, 1}, {1, 3}, {7, 5}, {40, 31}};
  for (const auto& size : sizes)
    for (int mode = 0; mode < 12; ++mode)
      for (int gloss : {0, 1})
        for (int length : {2, 10}) {
          const Region rows = previewtest::RandomRegion(size.width, size.height, 3u * size.width + mode);
          const preview::PileCall call = preview::PileCallFor(mode, gloss, length, 25, 80);
          CQvImage img;
          previewtest::PictureOfRows(img, rows);
          (img.*ScreenTwin(call.routine))(call.length, call.step, call.band, call.brighten);
          const Region shown = preview::Pile(rows, call);
          EXPECT_TRUE(previewtest::Same(previewtest::RowsOfPixels(img), shown)) << "mode " << mode << " gloss " << gloss;
          EXPECT_TRUE(previewtest::Same(shown, preview::Pile(rows, call))) << "a second run differs";
        }
  const Region rows = previewtest::RandomRegion(5, 4, 1);
  EXPECT_TRUE(previewtest::Same(rows, preview::Pile(rows, preview::PileCallFor(12, 0, 10, 100, 100))));
}
