#include "effects/previews/PilePreview.h"

#include <gtest/gtest.h>

#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::PileRoutine;
using preview::Region;


namespace {

struct PileRow {
  int mode;
  PileRoutine withGloss;
  PileRoutine withoutGloss;
  bool randomTile;
};

// The commands' table: each direction brightens towards the side it names.
const PileRow kRows[] = {
    {0, &CQvImage::PileHorizontalAlt, &CQvImage::PileHorizontal, false},
    {1, &CQvImage::PileHorizontal, &CQvImage::PileHorizontalAlt, false},
    {2, &CQvImage::PileVerticalAlt, &CQvImage::PileVertical, false},
    {3, &CQvImage::PileVertical, &CQvImage::PileVerticalAlt, false},
    {4, &CQvImage::PileHorizontalAlt, &CQvImage::PileHorizontal, true},
    {5, &CQvImage::PileHorizontal, &CQvImage::PileHorizontalAlt, true},
    {6, &CQvImage::PileVerticalAlt, &CQvImage::PileVertical, true},
    {7, &CQvImage::PileVertical, &CQvImage::PileVerticalAlt, true},
    {8, &CQvImage::BrightnessPileHorizontalAlt, &CQvImage::BrightnessPileHorizontal, false},
    {9, &CQvImage::BrightnessPileHorizontal, &CQvImage::BrightnessPileHorizontalAlt, false},
    {10, &CQvImage::BrightnessPileVertical, &CQvImage::BrightnessPileVerticalAlt, false},
    {11, &CQvImage::BrightnessPileVerticalAlt, &CQvImage::BrightnessPileVertical, false},
};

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

TEST(PilePreview, EachModeAndGlossCallsItsRoutineWithItsArguments) {
  for (const PileRow& row : kRows)
    for (int gloss : {0, 1}) {
      const preview::PileCall call = preview::PileCallFor(row.mode, gloss, 37, 55, 123);
      EXPECT_TRUE(call.routine == (gloss == 0 ? row.withGloss : row.withoutGloss)) << "mode " << row.mode;
      EXPECT_EQ(call.length, 37);
      EXPECT_EQ(call.step, (row.randomTile ? 123 : 55) * 0.1) << "mode " << row.mode;
      EXPECT_EQ(call.band, row.randomTile ? 55 : 1) << "mode " << row.mode;
      EXPECT_EQ(call.brighten, gloss == 0 ? 1 : 0);
    }
  EXPECT_EQ(preview::PileCallFor(0, 0, 2, 100, 1).step, 10.0);
  EXPECT_TRUE(preview::PileCallFor(12, 0, 10, 10, 10).routine == nullptr);
  EXPECT_TRUE(preview::PileCallFor(-1, 0, 10, 10, 10).routine == nullptr);
}

TEST(PilePreview, OnStoredRowsThePreviewIsItsRoutineOrItsVerticalTwin) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  const previewtest::Size sizes[] = {{1, 1}, {3, 1}, {1, 3}, {7, 5}, {40, 31}};
  for (const auto& size : sizes)
    for (const PileRow& row : kRows)
      for (int gloss : {0, 1})
        for (int length : {2, 10}) {
          const Region rows = previewtest::RandomRegion(size.width, size.height, 3u * size.width + row.mode);
          const preview::PileCall call = preview::PileCallFor(row.mode, gloss, length, 25, 80);
          CQvImage img;
          previewtest::PictureOfRows(img, rows);
          (img.*ScreenTwin(call.routine))(call.length, call.step, call.band, call.brighten);
          const Region shown = preview::Pile(rows, call);
          EXPECT_TRUE(previewtest::Same(previewtest::RowsOfPixels(img), shown)) << "mode " << row.mode << " gloss " << gloss;
          EXPECT_TRUE(previewtest::Same(shown, preview::Pile(rows, call))) << "a second run differs";
        }
  const Region rows = previewtest::RandomRegion(5, 4, 1);
  EXPECT_TRUE(previewtest::Same(rows, preview::Pile(rows, preview::PileCallFor(12, 0, 10, 100, 100))));
}
