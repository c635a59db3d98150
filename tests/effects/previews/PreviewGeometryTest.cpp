#include "effects/previews/PreviewGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewGeometry, ThumbnailScaleIsTheSmallerRatioInSinglePrecision) {
  EXPECT_EQ(preview::ThumbnailScale(204, 171, 640, 480), 204.0f / 640.0f);
  EXPECT_EQ(preview::ThumbnailScale(204, 171, 480, 640), 171.0f / 640.0f);
  EXPECT_EQ(preview::ThumbnailScale(204, 171, 50, 50), 171.0f / 50.0f);  // enlarged
  EXPECT_EQ(preview::ThumbnailScale(204, 171, 0, 50), 0.0f);
}

TEST(PreviewGeometry, RedFrameTruncatesEachSinglePrecisionEdge) {
  struct Case {
    const char* name;
    float s;
    int x, y, W, H, width, height;
    CRect expected;
  };
  const Case cases[] = {
      // left trunc(0 + 1), right trunc(255 s - 1), bottom trunc(480 s - 1),
      // top trunc(152 - 230 s + 1) with s = 0.31875.
      {"origin", 204.0f / 640.0f, 0, 0, 255, 230, 640, 480, CRect(1, 79, 80, 152)},
      // 0.204: left trunc(300 x 0.204 + 1) = 62, right trunc(555 x 0.204 - 1)
      // = 112, bottom trunc(700 x 0.204 - 1) = 141, top trunc(141 - 46.92 + 1) = 95.
      {"moved", 0.204f, 300, 100, 255, 230, 1000, 800, CRect(62, 95, 112, 141)},
      // The frame larger than the enlarged picture: clipped to the drawn
      // 160 x 120 (right 509, bottom 119, top 119 - 460 + 1).
      {"small picture", 2.0f, 0, 0, 255, 230, 80, 60, CRect(1, 0, 160, 119)},
      // A region entirely off the picture gives the empty rectangle.
      {"outside", 0.5f, 500, 0, 10, 10, 100, 100, CRect(0, 0, 0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(preview::RedFrame(c.s, c.x, c.y, c.W, c.H, c.width, c.height), c.expected) << c.name;
}

// s = 195 / 205 in single precision is 0.951219499: 41 s + 1 is 39.99999946
// in double precision but rounds to 40 in single precision.
TEST(PreviewGeometry, RedFrameInDoublePrecisionTruncatesTheExactSums) {
  const float s = preview::ThumbnailScale(195, 194, 205, 153);
  EXPECT_EQ(preview::RedFrame(s, 41, 0, 10, 10, 205, 153).left, 40);
  EXPECT_EQ(preview::RedFrame(s, 41, 0, 10, 10, 205, 153, preview::FramePrecision::Double).left, 39);
  // Where no sum lies that close to a whole number the two agree.
  EXPECT_EQ(preview::RedFrame(0.204f, 300, 100, 255, 230, 1000, 800, preview::FramePrecision::Double),
            CRect(62, 95, 112, 141));
}

TEST(PreviewGeometry, OriginFollowsTheCursorAndStaysInside) {
  struct Case {
    const char* name;
    int dx, dy;
    int width, height;
    CPoint expected;
  };
  // s = 0.5, frame 100 x 50.
  const Case cases[] = {
      {"inside", 40, 60, 400, 300, CPoint(80, 300 - 120)},
      {"odd pixel", 41, 61, 400, 300, CPoint(82, 300 - 122)},
      {"left of it", -9, 60, 400, 300, CPoint(0, 180)},
      {"above it", 40, -3, 400, 300, CPoint(80, 250)},
      {"right edge", 190, 60, 400, 300, CPoint(300, 180)},
      {"below", 40, 150, 400, 300, CPoint(80, 0)},
      {"narrower than the frame", 40, 60, 60, 300, CPoint(0, 180)},
      {"smaller than the frame", 40, 60, 60, 30, CPoint(0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(preview::OriginFromCursor(0.5f, c.dx, c.dy, 100, 50, c.width, c.height), c.expected) << c.name;
  // A cursor far away from a tiny scale does not overflow.
  EXPECT_EQ(preview::OriginFromCursor(1e-6f, 100000, -100000, 10, 10, 50, 50), CPoint(40, 40));
}

TEST(PreviewGeometry, BlockIsTheFrameClippedToThePicture) {
  EXPECT_EQ(preview::PreviewBlock(10, 20, 255, 230, 1000, 800), (preview::Block{10, 20, 265, 250}));
  EXPECT_EQ(preview::PreviewBlock(0, 0, 255, 230, 100, 80), (preview::Block{0, 0, 100, 80}));
  EXPECT_TRUE(preview::PreviewBlock(0, 0, 255, 230, 0, 80).Empty());
}

}  // namespace
