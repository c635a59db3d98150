// Point editing through real mouse and key events: selection, insertion on
// the outline, append on double-click, dragging with XOR rubber bands,
// arrow-key nudges, delete, snap and the context menus.
#include "platform/ui/Modal.h"
#include "res/ViewResources.h"
#include "tests/views/ViewsFixture.h"

#include <QTest>

namespace {

std::vector<BYTE> Pixels(PointEditView& view) {
  const Surface& s = view.Client()->GetSurface();
  return std::vector<BYTE>(s.Bits(), s.Bits() + s.ByteCount());
}

// The first differing pixel of two surfaces of one size, for messages.
std::string FirstDifference(PointEditView& view, const std::vector<BYTE>& expected) {
  const Surface& s = view.Client()->GetSurface();
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const std::size_t at = static_cast<std::size_t>(s.Height() - 1 - y) * s.Stride() + 3 * x;
      if (std::equal(s.Bits() + at, s.Bits() + at + 3, expected.begin() + at))
        continue;
      return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return "";
}

}  // namespace

TEST_F(ViewsTest, PressSelectsTheFirstPointWhoseBoxHoldsIt) {
  OpenPicture(200, 100);
  SetPoints({{50, 50}, {56, 50}});
  Click(*main, {53, 50});
  EXPECT_EQ(doc->m_nCurPoint, 0);
  EXPECT_EQ(main->m_ptDragOrigin, CPoint(50, 50));
  Click(*dkp, {59, 50});
  EXPECT_EQ(doc->m_nCurPoint, 1);
  // Fewer than three points: a miss clears the selection and inserts nothing.
  Click(*center, {53, 70});
  EXPECT_EQ(doc->m_nCurPoint, -1);
  EXPECT_EQ(doc->GetPointCount(), 2);
  EXPECT_EQ(ViewPane::GetCapture(), nullptr);
}

TEST_F(ViewsTest, PressNearTheOutlineInsertsWithinTheSensitivity) {
  OpenPicture(200, 100);
  const std::vector<CPoint> triangle = {{20, 20}, {180, 20}, {100, 90}};
  ASSERT_EQ(doc->m_nLimitDistance, 10);
  struct Case {
    CPoint press;
    int insertedAt;  // -1: no insertion
  };
  const Case cases[] = {
      {{100, 21}, 1},   // on segment 0, just inside
      {{100, 28}, 1},   // 8 pixels from segment 0
      {{100, 12}, 1},   // 8 pixels outside segment 0
      {{100, 60}, -1},  // inside, far from every segment
      {{100, 5}, -1},   // 15 pixels from segment 0
  };
  for (const Case& c : cases) {
    SetPoints(triangle);
    doc->m_nBandMargin = 0;
    main->m_bPointInserted = 0;
    Click(*main, c.press);
    if (c.insertedAt < 0) {
      EXPECT_EQ(doc->GetPointCount(), 3) << c.press.y;
      EXPECT_EQ(doc->m_nBandMargin, 15) << c.press.y;
      EXPECT_EQ(main->m_bPointInserted, 0);
    } else {
      ASSERT_EQ(doc->GetPointCount(), 4) << c.press.y;
      EXPECT_EQ(doc->m_points[c.insertedAt], c.press);
      EXPECT_EQ(doc->m_nCurPoint, c.insertedAt);
      EXPECT_EQ(main->m_ptDragOrigin, c.press);
      EXPECT_EQ(main->m_bPointInserted, 1);
      EXPECT_EQ(doc->m_nBandMargin, 0);  // a hit leaves the margin alone
    }
  }
}

TEST_F(ViewsTest, AMissedPressTriesNoMoreBandsThanTheSensitivitySliderAllows) {
  // A damaged settings file: one band per pixel up to 2147483647 would never
  // end; the sensitivity is held at the slider's 50.
  profile.WriteInt("c_limit_distance", "c_limit_distance", 2147483647);
  doc.reset();
  MakeDocument();
  ui::router().SetDocument(doc.get());
  ASSERT_EQ(doc->m_nLimitDistance, 50);
  OpenPicture(200, 100);
  SetPoints({{10, 10}, {30, 10}, {20, 20}});
  doc->m_nBandMargin = 0;
  Click(*main, {150, 80});  // far from every segment
  EXPECT_EQ(doc->GetPointCount(), 3);
  EXPECT_EQ(doc->m_nBandMargin, 55);  // bands 1 .. 49 were tried, then it gave up
  EXPECT_EQ(main->m_bPointInserted, 0);
}

TEST_F(ViewsTest, DoubleClickAppendsUntilAPointWasInserted) {
  OpenPicture(200, 100);
  SetPoints({});
  DoubleClick(*main, {20, 20});
  DoubleClick(*dkp, {180, 20});
  DoubleClick(*center, {100, 90});
  ASSERT_EQ(doc->GetPointCount(), 3);
  EXPECT_EQ(doc->m_points[2], CPoint(100, 90));
  EXPECT_EQ(doc->m_nCurPoint, 2);
  EXPECT_EQ(main->m_bDragging, 0);  // the release ended it

  // A double-click on the outline appends nothing.
  DoubleClick(*main, {100, 20});
  EXPECT_EQ(doc->GetPointCount(), 4);  // its first press inserted a point
  EXPECT_EQ(main->m_bPointInserted, 1);
  DoubleClick(*main, {100, 60});
  DoubleClick(*main, {10, 90});
  EXPECT_EQ(doc->GetPointCount(), 4);

  // Deleting all points lifts the guard.
  doc->OnDeleteAllPoints();
  EXPECT_EQ(main->m_bPointInserted, 0);
  DoubleClick(*main, {10, 90});
  EXPECT_EQ(doc->GetPointCount(), 1);
}

TEST_F(ViewsTest, DoubleClickHoldsOffInsertionUntilTheRelease) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  Send(*main, QEvent::MouseButtonDblClick, {10, 90});
  EXPECT_EQ(doc->GetPointCount(), 4);
  EXPECT_EQ(main->m_bDragging, 1);
  // A press on the outline while the flag is up inserts nothing.
  Press(*dkp, {100, 20});
  EXPECT_EQ(doc->GetPointCount(), 4);
  Release(*dkp, {100, 20});
  EXPECT_EQ(main->m_bDragging, 0);
}

TEST_F(ViewsTest, DraggingRedrawsExactlyWhatAFullRepaintDraws) {
  OpenPicture(200, 100);
  dkp->OnViewFit();
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  for (PointEditView* view : Views()) view->Invalidate(TRUE);
  PaintAll();

  Press(*main, {180, 20});
  ASSERT_EQ(doc->m_nCurPoint, 1);
  for (CPoint p : {CPoint(170, 30), CPoint(150, 45), CPoint(150, 46), CPoint(190, 70)}) {
    Move(*main, p);
    if (p.y == 45) PaintAll();  // paints may come between moves or not
  }
  EXPECT_EQ(doc->m_points[1], CPoint(190, 70));
  PaintAll();
  std::vector<std::vector<BYTE>> afterDrag;
  for (PointEditView* view : Views()) afterDrag.push_back(Pixels(*view));
  Release(*main, {190, 70});

  const std::vector<PointEditView*> views = Views();
  for (std::size_t v = 0; v < views.size(); ++v) {
    views[v]->Invalidate(TRUE);
    views[v]->UpdateWindow();
    EXPECT_TRUE(Pixels(*views[v]) == afterDrag[v]) << "view " << v << ": " << FirstDifference(*views[v], afterDrag[v]);
  }
}

TEST_F(ViewsTest, RubberBandDrawnTwiceLeavesTheSurfaceUnchanged) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 70}});
  main->Invalidate(TRUE);
  PaintAll();
  const std::vector<BYTE> before = Pixels(*main);
  CDC dc(&main->Client()->GetSurface());
  main->DrawRubberBand(&dc, 0, 1, 0, 0);
  EXPECT_FALSE(Pixels(*main) == before);
  main->DrawRubberBand(&dc, 0, 1, 0, 0);
  EXPECT_TRUE(Pixels(*main) == before) << FirstDifference(*main, before);
}

TEST_F(ViewsTest, DraggingFollowsTheLinesOfSmallPolygons) {
  OpenPicture(200, 100);
  // Two points: the one line follows the mouse.
  SetPoints({{20, 20}, {180, 70}});
  PaintAll();
  Press(*main, {20, 20});
  Move(*main, {40, 60});
  PaintAll();
  const std::vector<BYTE> dragged = Pixels(*main);
  Release(*main, {40, 60});
  main->Invalidate(TRUE);
  main->UpdateWindow();
  EXPECT_TRUE(Pixels(*main) == dragged) << FirstDifference(*main, dragged);

  // One point: no line at all, only its box moves.
  SetPoints({{100, 50}});
  main->Invalidate(TRUE);
  PaintAll();
  Press(*main, {100, 50});
  Move(*main, {120, 40});
  PaintAll();
  const std::vector<BYTE> single = Pixels(*main);
  Release(*main, {120, 40});
  EXPECT_EQ(doc->m_points[0], CPoint(120, 40));
  main->Invalidate(TRUE);
  main->UpdateWindow();
  EXPECT_TRUE(Pixels(*main) == single) << FirstDifference(*main, single);
}

TEST_F(ViewsTest, FittedDragMapsTheMouseThroughTheScale) {
  main->resize(800, 600);
  QApplication::processEvents();
  OpenPicture(200, 100);
  main->OnViewFit();
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  Press(*main, {80, 80});
  Move(*main, {403, 201});
  EXPECT_EQ(doc->m_points[0], CPoint(100, 50));  // trunc(403 / 4), trunc(201 / 4)
  Release(*main, {403, 201});
}

TEST_F(ViewsTest, ReleaseRecutsOnceWhenACutExists) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  doc->m_bCutDone = 1;
  doc->m_nRegionEditState = 0;
  Press(*dkp, {100, 90});
  Move(*dkp, {110, 80});
  Move(*dkp, {120, 70});
  EXPECT_EQ(doc->m_nRegionEditState, 0);  // moving never re-cuts
  Release(*dkp, {120, 70});
  EXPECT_EQ(doc->m_nRegionEditState, 1);
  EXPECT_EQ(doc->m_bBusy, 0);

  // Without a cut the release re-cuts nothing.
  doc->m_bCutDone = 0;
  doc->m_nRegionEditState = 0;
  Click(*main, {120, 70});
  EXPECT_EQ(doc->m_nRegionEditState, 0);
}

TEST_F(ViewsTest, ArrowKeysNudgeAtActualSizeAndAskWhenFitted) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  doc->m_nCurPoint = 2;
  main->setFocus();
  QTest::keyPress(main.get(), Qt::Key_Left);
  QTest::keyPress(main.get(), Qt::Key_Up);
  EXPECT_EQ(doc->m_points[2], CPoint(99, 89));
  EXPECT_EQ(main->m_bNoDrag, 1);
  EXPECT_EQ(ViewPane::GetCapture(), main.get());
  QTest::keyRelease(main.get(), Qt::Key_Up);
  EXPECT_EQ(main->m_bNoDrag, 0);
  EXPECT_EQ(ViewPane::GetCapture(), nullptr);
  // Other keys do nothing.
  QTest::keyClick(main.get(), Qt::Key_A);
  EXPECT_EQ(doc->m_points[2], CPoint(99, 89));

  // Fitted: the prompt, no move; Yes switches only that view to 1:1.
  main->OnViewFit();
  dkp->OnViewFit();
  host.answers = {ui::IDNO, ui::IDYES};
  QTest::keyClick(dkp.get(), Qt::Key_Right);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, res::kArrowKeyFitPrompt);
  EXPECT_EQ(host.messages[0].type & 0xF, ui::MB_YESNO);
  EXPECT_TRUE(dkp->m_bFit);
  QTest::keyClick(dkp.get(), Qt::Key_Right);
  EXPECT_FALSE(dkp->m_bFit);
  EXPECT_TRUE(main->m_bFit);
  EXPECT_EQ(doc->m_points[2], CPoint(99, 89));
}

TEST_F(ViewsTest, NothingMovesWhileALongOperationRuns) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  Press(*main, {20, 20});
  doc->m_bBusy = 1;
  Move(*main, {40, 40});
  Release(*main, {40, 40});
  doc->m_nCurPoint = 0;
  QTest::keyClick(main.get(), Qt::Key_Down);
  EXPECT_EQ(doc->m_points[0], CPoint(20, 20));
  EXPECT_EQ(main->m_bNoDrag, 0);

  // No point is inserted, appended, deleted or snapped either.
  main->m_bPointInserted = 0;
  Click(*main, {100, 21});
  DoubleClick(*main, {10, 90});
  doc->m_nCurPoint = 2;
  ui::router().SetActiveView(center.get());
  ui::router().Execute(res::ID_CENTER_POINT_SNAP);
  ui::router().Execute(res::ID_CENTER_POINT_DELETE);
  ASSERT_EQ(doc->GetPointCount(), 3);
  EXPECT_EQ(doc->m_points[2], CPoint(100, 90));
  doc->m_bBusy = 0;
}

TEST_F(ViewsTest, DeleteAndSnapKeepTheirSelectionRules) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}, {104, 86}});
  ui::router().SetActiveView(center.get());

  // Snap: onto the nearest other point, still selected.
  doc->m_nCurPoint = 3;
  ui::router().Execute(res::ID_CENTER_POINT_SNAP);
  EXPECT_EQ(doc->m_points[3], CPoint(100, 90));
  EXPECT_EQ(doc->m_nCurPoint, 3);

  // Delete: gone, nothing selected; without a selection nothing happens.
  ui::router().Execute(res::ID_CENTER_POINT_DELETE);
  EXPECT_EQ(doc->GetPointCount(), 3);
  EXPECT_EQ(doc->m_nCurPoint, -1);
  ui::router().Execute(res::ID_CENTER_POINT_DELETE);
  ui::router().Execute(res::ID_CENTER_POINT_SNAP);
  EXPECT_EQ(doc->GetPointCount(), 3);

  // Deleting the last remaining point repaints the whole view.
  SetPoints({{50, 50}});
  doc->m_nCurPoint = 0;
  ui::router().Execute(res::ID_CENTER_POINT_DELETE);
  EXPECT_EQ(doc->GetPointCount(), 0);
  CRect invalid;
  EXPECT_TRUE(center->Client()->Invalid().GetUpdateRect(&invalid));
  EXPECT_EQ(invalid, center->GetClientRect());
}

TEST_F(ViewsTest, DeleteAndSnapRecutAroundThePoint) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}, {60, 60}});
  doc->m_bCutDone = 1;
  for (UINT id : {res::ID_DKP_POINT_SNAP, res::ID_DKP_POINT_DELETE}) {
    doc->m_nRegionEditState = 0;
    doc->m_nCurPoint = 3;
    ui::router().SetActiveView(dkp.get());
    ui::router().Execute(id);
    EXPECT_EQ(doc->m_nRegionEditState, 1) << id;
  }
}

TEST_F(ViewsTest, ContextMenusFollowThePressAndRouteToTheView) {
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  std::vector<std::string> shown;
  UINT choose = 0;
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::PopupMenu) return ui::IDCANCEL;
    shown.push_back(q.text);
    q.commandId = choose;
    return ui::IDOK;
  });
  // No image: no menu at all.
  Send(*main, QEvent::MouseButtonPress, {20, 20}, Qt::RightButton);
  EXPECT_TRUE(shown.empty());

  OpenPicture(200, 100);
  doc->m_nCurPoint = 1;
  const struct {
    PointEditView* view;
    CPoint at;
    const char* menu;
  } cases[] = {
      {main.get(), {180, 20}, "Point"},      {main.get(), {100, 50}, "View"},
      {center.get(), {180, 20}, "CENTER_POINT"}, {center.get(), {20, 20}, "中央のビュー"},
      {dkp.get(), {182, 22}, "DKP_POINT"},   {dkp.get(), {10, 90}, "DKPVIEW"},
  };
  for (const auto& c : cases) {
    shown.clear();
    ui::router().SetActiveView(c.view);
    Send(*c.view, QEvent::MouseButtonPress, c.at, Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.menu);
  }

  // A command chosen from the remainder view's point menu acts on that view.
  ui::router().SetActiveView(dkp.get());
  choose = res::ID_DKP_POINT_DELETE;
  Send(*dkp, QEvent::MouseButtonPress, {180, 20}, Qt::RightButton);
  EXPECT_EQ(doc->GetPointCount(), 2);
  choose = res::ID_DKPVIEW_HIDE_POINTS;
  Send(*dkp, QEvent::MouseButtonPress, {100, 50}, Qt::RightButton);
  EXPECT_EQ(dkp->m_bShowPoints, 0);
  EXPECT_EQ(main->m_bShowPoints, 1);
}

TEST_F(ViewsTest, RegionPointsCommandBuildsTheWideBand) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  doc->m_nCurPoint = 0;
  ui::router().SetActiveView(main.get());
  ui::router().Execute(res::ID_DRAW_REGION_POINTS);
  EXPECT_TRUE(doc->m_rgnHitBand.PtInRegion(100, 65));   // 45 pixels below segment 0
  EXPECT_FALSE(doc->m_rgnHitBand.PtInRegion(100, 75));
}

TEST_F(ViewsTest, ScrolledViewDrawsAndEditsAtItsScrollPosition) {
  OpenPicture(900, 700);
  SetPoints({{520, 330}, {700, 330}, {600, 500}});
  main->ScrollToPosition(CPoint(500, 300));
  ASSERT_EQ(main->GetScrollPosition(), CPoint(500, 300));
  PaintAll();
  const CQvImage& image = *doc->m_pImage;
  auto picture = [&](int x, int y) {
    const BYTE* p = image.pixels + (image.height - 1 - y) * image.Stride() + 3 * x;
    return RGB(p[2], p[1], p[0]);
  };
  const Surface& s = main->Client()->GetSurface();
  EXPECT_EQ(s.GetPixel(60, 80), picture(560, 380));
  EXPECT_EQ(s.GetPixel(100, 30), picture(600, 330) ^ 0xFFFFFF);  // the outline

  // A small repaint redraws exactly its part.
  const std::vector<BYTE> whole = Pixels(*main);
  const CRect box(50, 20, 90, 40);
  main->InvalidateRect(&box, TRUE);
  main->UpdateWindow();
  EXPECT_TRUE(Pixels(*main) == whole) << FirstDifference(*main, whole);

  // Presses and drags map through the scroll position.
  Press(*main, {20, 30});
  ASSERT_EQ(doc->m_nCurPoint, 0);
  Move(*main, {40, 50});
  Release(*main, {40, 50});
  EXPECT_EQ(doc->m_points[0], CPoint(540, 350));

  // The wheel scrolls three lines (hundredths of the scroll size) a notch.
  const int line = (700 - 1) / 100;
  main->OnMouseWheel(0, -120, CPoint());
  EXPECT_EQ(main->GetScrollPosition().y, 300 + 3 * line);
}
