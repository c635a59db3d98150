// The point list: insertion, deletion and the selection that follows them,
// the segment hit band, the nearest point and the two list commands.
#include <cstring>
#include <vector>

#include "tests/model/document/DocumentFixture.h"
#include "views/CSorrelinView.h"

namespace {

// Five points 0..4 at (10 i, i), colour bytes i, 10 + i, 20 + i.
void FivePoints(CSorrelinDoc& d) {
  for (int i = 0; i < 5; ++i) d.AppendPoint(10 * i, i, BYTE(i), BYTE(10 + i), BYTE(20 + i));
}

// Point xs in list order.
std::vector<int> Xs(const CSorrelinDoc& d) {
  std::vector<int> xs;
  for (const CPoint& p : d.m_points) xs.push_back(p.x);
  return xs;
}

}  // namespace

TEST_F(DocumentTest, AppendAndInsertKeepColoursParallelAndSelectTheNewPoint) {
  CSorrelinDoc& d = MakeDocument();
  EXPECT_EQ(d.AppendPoint(7, 8, 1, 2, 3), 1);
  EXPECT_EQ(d.m_nCurPoint, 0);
  d.RemoveAllPoints();
  EXPECT_EQ(d.m_nCurPoint, -1);

  struct Case {
    int index;
    std::vector<int> xs;  // after inserting x = 99 at index
  };
  for (const Case& c : {Case{2, {0, 10, 99, 20, 30, 40}}, Case{0, {99, 0, 10, 20, 30, 40}},
                        Case{5, {0, 10, 20, 30, 40, 99}}}) {
    d.RemoveAllPoints();
    FivePoints(d);
    d.m_nCurPoint = 1;
    EXPECT_EQ(d.InsertPoint(99, 9, 200, 201, 202, c.index), 6);
    EXPECT_EQ(Xs(d), c.xs) << "index " << c.index;
    EXPECT_EQ(d.m_nCurPoint, c.index);
    ASSERT_EQ(d.m_pointR.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const int x = d.m_points[i].x;
      const int old = x / 10;  // the original point's number
      EXPECT_EQ(d.m_pointR[i], x == 99 ? 200 : old);
      EXPECT_EQ(d.m_pointG[i], x == 99 ? 201 : 10 + old);
      EXPECT_EQ(d.m_pointB[i], x == 99 ? 202 : 20 + old);
    }
  }
  // An index outside 0..count changes nothing.
  EXPECT_EQ(d.InsertPoint(1, 1, 0, 0, 0, 7), 6);
  EXPECT_EQ(d.InsertPoint(1, 1, 0, 0, 0, -1), 6);
  EXPECT_EQ(d.GetPointCount(), 6);
}

TEST_F(DocumentTest, DeleteMovesTheSelectionOnlyWithItsPoint) {
  CSorrelinDoc& d = MakeDocument();
  struct Case {
    int count;     // points before
    int selected;  // m_nCurPoint before
    int index;     // deleted
    int after;     // m_nCurPoint after
    std::vector<int> xs;
  };
  const Case cases[] = {
      {6, 3, 3, -1, {0, 10, 20, 40, 50}},  // the selected point itself
      {6, 4, 1, 3, {0, 20, 30, 40, 50}},   // below the selection
      {6, 1, 4, 1, {0, 10, 20, 30, 50}},   // above the selection: it stays
      {6, -1, 0, -1, {10, 20, 30, 40, 50}},
      {6, 5, 9, -1, {0, 10, 20, 30, 40}},  // past the end: the last point goes
      {6, 2, 9, 2, {0, 10, 20, 30, 40}},
      {1, 0, 0, -1, {}},
  };
  for (const Case& c : cases) {
    d.RemoveAllPoints();
    for (int i = 0; i < c.count; ++i) d.AppendPoint(10 * i, 0, BYTE(i), 0, 0);
    d.m_nCurPoint = c.selected;
    EXPECT_EQ(d.DeletePoint(c.index), c.count - 1);
    EXPECT_EQ(d.m_nCurPoint, c.after) << "selected " << c.selected << " deleted " << c.index;
    EXPECT_EQ(Xs(d), c.xs);
    for (std::size_t i = 0; i < d.m_points.size(); ++i) EXPECT_EQ(d.m_pointR[i], d.m_points[i].x / 10);
  }
  EXPECT_EQ(d.DeletePoint(0), 0);  // an empty list stays empty
}

TEST_F(DocumentTest, MoveAndRecolourOnePoint) {
  CSorrelinDoc& d = MakeDocument();
  FivePoints(d);
  d.SetPointPos(2, -5, 70000);
  d.SetPointColor(2, 9, 8, 7);
  d.SetPointPos(5, 1, 1);  // no such point
  EXPECT_EQ(d.m_points[2].x, -5);
  EXPECT_EQ(d.m_points[2].y, 70000);
  EXPECT_EQ(d.m_pointR[2] * 65536 + d.m_pointG[2] * 256 + d.m_pointB[2], 9 * 65536 + 8 * 256 + 7);
  EXPECT_EQ(d.GetPointCount(), 5);
}

TEST(SegmentSlopes, SlopePerpendicularAndIntercept) {
  struct Case {
    int x1, y1, x2, y2;
    double slope, perpendicular;
  };
  for (const Case& c : {Case{0, 0, 10, 5, 0.5, -2.0}, Case{0, 0, 2, 8, 4.0, -0.25}, Case{3, 1, 3, 9, 0.0, 0.0},
                        Case{1, 4, 9, 4, 0.0, 0.0}, Case{5, 5, 5, 5, 0.0, 0.0}, Case{0, 0, -4, 4, -1.0, 1.0}}) {
    EXPECT_DOUBLE_EQ(LineSlope(c.x1, c.y1, c.x2, c.y2), c.slope);
    EXPECT_DOUBLE_EQ(PerpendicularSlope(c.x1, c.y1, c.x2, c.y2), c.perpendicular);
  }
  EXPECT_DOUBLE_EQ(LineIntercept(-2.0, 3, 4), 10.0);
}

TEST_F(DocumentTest, HitBandVerticesFollowTheSegmentsDirection) {
  struct Case {
    const char* what;
    std::vector<CPoint> points;
    int segment, halfWidth;
    CPoint vertices[6];
  };
  const Case cases[] = {
      {"horizontal", {{10, 10}, {20, 10}}, 0, 3, {{20, 6}, {20, 10}, {20, 14}, {10, 14}, {10, 10}, {10, 6}}},
      {"vertical", {{5, 5}, {5, 25}}, 0, 2, {{2, 25}, {5, 25}, {8, 25}, {8, 5}, {5, 5}, {2, 5}}},
      // Shallow segment, steep perpendicular (k = -2): walked along y.
      {"shallow", {{0, 0}, {10, 5}}, 0, 2, {{11, 3}, {10, 5}, {9, 7}, {-1, 2}, {0, 0}, {1, -2}}},
      // Steep segment, shallow perpendicular (k = -0.25): walked along x.
      {"steep", {{0, 0}, {2, 8}}, 0, 2, {{-1, 8}, {2, 8}, {5, 8}, {3, 0}, {0, 0}, {-3, 0}}},
      // The last segment runs back to point 0.
      {"wrap", {{10, 10}, {30, 30}, {20, 10}}, 2, 3, {{10, 6}, {10, 10}, {10, 14}, {20, 14}, {20, 10}, {20, 6}}},
      // Coinciding points count as horizontal.
      {"point", {{4, 4}, {4, 4}}, 0, 1, {{4, 2}, {4, 4}, {4, 6}, {4, 6}, {4, 4}, {4, 2}}},
  };
  CSorrelinDoc& d = MakeDocument();
  for (const Case& c : cases) {
    d.RemoveAllPoints();
    for (const CPoint& p : c.points) d.AppendPoint(p.x, p.y, 0, 0, 0);
    d.BuildSegmentHitBand(c.segment, c.halfWidth, FALSE);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(d.m_hitBandPoints[i].x, c.vertices[i].x) << c.what << " vertex " << i;
      EXPECT_EQ(d.m_hitBandPoints[i].y, c.vertices[i].y) << c.what << " vertex " << i;
    }
  }
}

TEST_F(DocumentTest, HitBandRegionIsStoredOnlyWhenAsked) {
  CSorrelinDoc& d = MakeDocument();
  d.AppendPoint(10, 10, 0, 0, 0);
  d.AppendPoint(20, 10, 0, 0, 0);
  d.BuildSegmentHitBand(0, 3, FALSE);
  EXPECT_TRUE(d.m_rgnHitBand.IsEmpty());
  d.BuildSegmentHitBand(0, 3, TRUE);
  EXPECT_TRUE(d.m_rgnHitBand.PtInRegion(15, 10));
  EXPECT_TRUE(d.m_rgnHitBand.PtInRegion(10, 6));   // left and top edges are in
  EXPECT_FALSE(d.m_rgnHitBand.PtInRegion(20, 12));  // the right edge is out
  EXPECT_FALSE(d.m_rgnHitBand.PtInRegion(15, 14));  // the bottom edge is out
  EXPECT_FALSE(d.m_rgnHitBand.PtInRegion(25, 10));
  // A later band without its region leaves the stored one alone.
  d.SetPointPos(1, 10, 40);
  d.BuildSegmentHitBand(0, 3, FALSE);
  EXPECT_TRUE(d.m_rgnHitBand.PtInRegion(15, 10));
  EXPECT_FALSE(d.m_rgnHitBand.PtInRegion(10, 30));
  // Nothing to build from an empty list or a segment that does not exist.
  d.BuildSegmentHitBand(5, 3, TRUE);
  d.RemoveAllPoints();
  d.BuildSegmentHitBand(0, 3, TRUE);
  EXPECT_TRUE(d.m_rgnHitBand.PtInRegion(15, 10));
}

TEST_F(DocumentTest, NearestPointPrefersTheLowestIndexAndIgnoresFarPoints) {
  struct Case {
    const char* what;
    std::vector<CPoint> points;
    int from, nearest;
  };
  const Case cases[] = {
      {"alone", {{5, 5}}, 0, 0},
      {"tie", {{0, 0}, {7, 1}, {5, 5}, {1, 7}}, 2, 1},  // 50, 20, 20
      {"equal 50", {{0, 0}, {5, 5}, {10, 10}, {-5, 5}}, 1, 0},
      {"far", {{0, 0}, {4000, 0}, {0, -4000}}, 0, 0},
      {"just near", {{0, 0}, {3162, 0}}, 0, 1},
      {"limit", {{0, 0}, {3163, 0}}, 0, 0},
      // Squared distance 2^33: a 32-bit sum would wrap to 0 and pick it.
      {"wide", {{0, 0}, {65536, 65536}, {-65536, 65536}}, 0, 0},
  };
  CSorrelinDoc& d = MakeDocument();
  for (const Case& c : cases) {
    d.RemoveAllPoints();
    for (const CPoint& p : c.points) d.AppendPoint(p.x, p.y, 0, 0, 0);
    EXPECT_EQ(d.FindNearestPoint(c.from), c.nearest) << c.what;
  }
}

TEST_F(DocumentTest, ReinsertCopiesTheSelectedPointInFrontOfItself) {
  CSorrelinDoc& d = MakeDocument();
  FivePoints(d);
  d.m_nCurPoint = 3;
  d.OnReinsertPoint();
  EXPECT_EQ(Xs(d), (std::vector<int>{0, 10, 20, 30, 30, 40}));
  EXPECT_EQ(d.m_nCurPoint, 3);
  EXPECT_EQ(d.m_pointG[3], 13);
  EXPECT_EQ(d.m_pointG[4], 13);
  d.m_nCurPoint = -1;
  d.OnReinsertPoint();
  EXPECT_EQ(d.GetPointCount(), 6);
}

TEST_F(DocumentTest, DeleteAllShowsTheUncutImageInBothResults) {
  CSorrelinView view;
  CSorrelinDoc& d = MakeDocument();
  FivePoints(d);
  view.m_bDragging = 1;
  view.m_bPointInserted = 1;

  // Without images only the list empties.
  d.m_bCutDone = 1;
  d.OnDeleteAllPoints();
  EXPECT_EQ(d.GetPointCount(), 0);
  EXPECT_EQ(d.m_nCurPoint, -1);
  EXPECT_EQ(d.m_bCutDone, 0);
  EXPECT_EQ(view.m_bDragging + view.m_bPointInserted, 0);

  // With images: remainder and piece become the image again; the cut
  // image's base is left alone.
  FivePoints(d);
  d.m_pImage = MakeImage(5, 3, 40);
  d.m_pWorkImage = MakeImage(5, 3, 1);
  d.m_pWorkImage->overPixels = d.m_pWorkImage->AllocLayer(true);
  d.m_pWorkImage->basePixels = d.m_pWorkImage->AllocLayer(true);
  d.m_bCutDone = 1;
  d.OnDeleteAllPoints();
  const CQvImage& work = *d.m_pWorkImage;
  EXPECT_TRUE(PixelsAre(work, 40));
  EXPECT_EQ(std::memcmp(work.overPixels, d.m_pImage->pixels, d.m_pImage->LayerBytes()), 0);
  ASSERT_NE(work.basePixels, nullptr);
  EXPECT_EQ(work.basePixels[0], 0);
  EXPECT_EQ(d.m_bCutDone, 0);

  // A cut image of another size is brought to the image's size first.
  delete d.m_pWorkImage;
  d.m_pWorkImage = MakeImage(2, 2, 1);
  d.OnDeleteAllPoints();
  EXPECT_EQ(d.m_pWorkImage->width, 5);
  EXPECT_EQ(d.m_pWorkImage->height, 3);
  EXPECT_TRUE(PixelsAre(*d.m_pWorkImage, 40));
}
