// Zoom, scroll sizes, the grey views without pictures, drawing of points and
// outline, display modes, printing and the remainder view's tile tracking.
#include <QFile>
#include <QImage>

#include "platform/ui/Modal.h"
#include "res/ViewResources.h"
#include "tests/views/ViewsFixture.h"

namespace {

constexpr COLORREF kGrey = RGB(102, 102, 102);

// Whether every pixel of the view's surface is grey.
bool AllGrey(PointEditView& view) {
  const Surface& s = view.Client()->GetSurface();
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) != kGrey) return false;
  return !s.IsEmpty();
}

// Pixels of one colour inside a box of the view's surface.
int CountColour(PointEditView& view, const CRect& box, COLORREF colour) {
  const Surface& s = view.Client()->GetSurface();
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) count += s.GetPixel(x, y) == colour;
  return count;
}

}  // namespace

TEST_F(ViewsTest, FitScaleScrollSizesAndVisibleRect) {
  main->resize(800, 600);
  QApplication::processEvents();
  OpenPicture(200, 100);
  ASSERT_EQ(main->GetClientRect(), CRect(0, 0, 800, 600));

  // 1:1 scrolls over the image's size less one and shows the image's rectangle.
  EXPECT_EQ(main->m_fScale, 1.0f);
  EXPECT_EQ(main->GetTotalSize(), CSize(199, 99));
  EXPECT_EQ(main->GetVisibleImageRect(), CRect(0, 0, 200, 100));

  ui::router().SetActiveView(main.get());
  ui::router().Execute(res::ID_VIEW_FIT);
  EXPECT_TRUE(main->m_bFit);
  EXPECT_EQ(main->m_fScale, 4.0f);  // the smaller of 800 / 200 and 600 / 100
  EXPECT_EQ(main->GetTotalSize(), CSize(0, 0));
  EXPECT_EQ(main->GetVisibleImageRect(), CRect(0, 0, 800, 400));
  EXPECT_EQ(profile.GetString("view", "sFit", ""), "TRUE");
  EXPECT_EQ(ui::router().Update(res::ID_VIEW_FIT).checked, 1);

  // Fitting again changes nothing and writes nothing.
  profile.WriteString("view", "sFit", "untouched");
  ui::router().Execute(res::ID_VIEW_FIT);
  EXPECT_EQ(profile.GetString("view", "sFit", ""), "untouched");

  ui::router().Execute(res::ID_VIEW_ACTUAL_SIZE);
  EXPECT_FALSE(main->m_bFit);
  EXPECT_EQ(main->m_fScale, 1.0f);
  EXPECT_EQ(profile.GetString("view", "sFit", ""), "FALSE");

  // An image larger than the window: the visible rectangle is the client's.
  delete doc->m_pImage;
  doc->m_pImage = MakePicture(1000, 900, 0, false);
  main->UpdateScrollSizes();
  EXPECT_EQ(main->GetVisibleImageRect(), main->GetClientRect());
  EXPECT_LT(main->GetClientRect().Width(), 800);  // a vertical bar took its room

  // The other views measure the cut image and write no profile value.
  profile.WriteString("view", "sFit", "untouched");
  dkp->resize(800, 600);
  QApplication::processEvents();
  dkp->OnViewFit();
  EXPECT_EQ(dkp->m_fScale, 4.0f);
  EXPECT_EQ(profile.GetString("view", "sFit", ""), "untouched");
}

TEST_F(ViewsTest, ZoomCommandsNeedAnImage) {
  for (PointEditView* view : Views()) {
    ui::router().SetActiveView(view);
    for (UINT id : {res::ID_VIEW_FIT, res::ID_CENTERVIEW_FIT, res::ID_DKPVIEW_FIT}) {
      const ui::CmdUI state = ui::router().Update(id);
      if (state.handled) {
        EXPECT_FALSE(state.enabled);
      }
    }
  }
  OpenPicture(20, 10);
  ui::router().SetActiveView(center.get());
  EXPECT_TRUE(ui::router().Update(res::ID_CENTERVIEW_ACTUAL_SIZE).enabled);
  EXPECT_EQ(ui::router().Update(res::ID_CENTERVIEW_ACTUAL_SIZE).checked, 1);
}

TEST_F(ViewsTest, ViewsWithoutPicturesShowOnlyGrey) {
  SetPoints({{10, 10}, {100, 20}, {50, 80}});
  for (PointEditView* view : Views()) view->Invalidate(TRUE);
  PaintAll();
  for (PointEditView* view : Views()) EXPECT_TRUE(AllGrey(*view));

  // Before the first cut-out the piece view stays grey while the remainder
  // view shows the picture and the points.
  OpenPicture(200, 100, /*withPiece=*/false);
  PaintAll();
  EXPECT_TRUE(AllGrey(*center));
  EXPECT_FALSE(AllGrey(*dkp));
  EXPECT_EQ(dkp->Client()->GetSurface().GetPixel(150, 150), kGrey);  // outside the picture

  // A display mode whose layer is missing: grey and the points only.
  main->m_nDisplayMode = DISPLAY_MASK;
  main->Invalidate(TRUE);
  PaintAll();
  const Surface& s = main->Client()->GetSurface();
  EXPECT_EQ(s.GetPixel(150, 50), kGrey);
  EXPECT_GT(CountColour(*main, main->GetPointRect(0), RGB(255, 0, 0)), 20);
}

TEST_F(ViewsTest, PointsAndOutlineDrawnOverThePicture) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  doc->m_nCurPoint = 1;
  main->Invalidate(TRUE);
  PaintAll();
  const Surface& s = main->Client()->GetSurface();
  const CQvImage& image = *doc->m_pImage;
  auto picture = [&](int x, int y) {
    const BYTE* p = image.pixels + (image.height - 1 - y) * image.Stride() + 3 * x;
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(s.GetPixel(60, 60), picture(60, 60));
  // The outline inverts the picture under it.
  EXPECT_EQ(s.GetPixel(100, 20), picture(100, 20) ^ 0xFFFFFF);
  // Circles in the point's colour; the selected point has its corner marks.
  const int plain = CountColour(*main, main->GetPointRect(0), RGB(255, 0, 0));
  EXPECT_GT(plain, 20);
  EXPECT_GT(CountColour(*main, main->GetPointRect(1), RGB(255, 0, 0)), plain + 16);
  // The circle is hollow: its centre shows the picture.
  EXPECT_EQ(s.GetPixel(20, 22), picture(20, 22));

  // Hidden points leave the outline; the other views keep their setting.
  ui::router().SetActiveView(main.get());
  ui::router().Execute(res::ID_VIEW_HIDE_POINTS);
  EXPECT_EQ(ui::router().Update(res::ID_VIEW_SHOW_POINTS).checked, 0);
  PaintAll();
  EXPECT_EQ(CountColour(*main, main->GetPointRect(0), RGB(255, 0, 0)), 0);
  EXPECT_EQ(s.GetPixel(100, 20), picture(100, 20) ^ 0xFFFFFF);
  EXPECT_EQ(dkp->m_bShowPoints, 1);
}

TEST_F(ViewsTest, PrintingWritesAPageOfTheMainView) {
  OpenPicture(200, 100);
  SetPoints({{20, 20}, {180, 20}, {100, 90}});
  const QString pdf = tempRoot.filePath("page.pdf");
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Dialog && q.templateId == static_cast<int>(ui::ID_FILE_PRINT)) {
      q.path = pdf.toStdString();
      return ui::IDOK;
    }
    return ui::IDCANCEL;
  });
  ui::router().SetActiveView(main.get());
  ASSERT_TRUE(ui::router().Execute(ui::ID_FILE_PRINT));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  EXPECT_TRUE(content.startsWith("%PDF"));
  EXPECT_TRUE(content.contains("/Type /Page") || content.contains("/Type/Page"));
}

// A page holds the view at its size on the screen, not one screen pixel per
// printer pixel, and a view larger than the page is shrunk with its shape.
TEST(PrintTargetTest, ViewKeepsItsScreenSizeWithinThePage) {
  const CSize a4At1200(9600, 13600);
  const struct {
    CSize view, page;
    double screenDpi, printerDpi;
    CRect want;
  } cases[] = {
      {{480, 240}, a4At1200, 96, 1200, {0, 0, 6000, 3000}},   // 5 x 2.5 inches
      {{960, 720}, a4At1200, 96, 1200, {0, 0, 9600, 7200}},   // width-bound
      {{400, 1200}, a4At1200, 96, 1200, {0, 0, 4533, 13600}}, // height-bound
      {{300, 200}, {600, 800}, 96, 96, {0, 0, 300, 200}},      // same resolution
      {{300, 200}, {600, 800}, 0, 600, {0, 0, 300, 200}},      // unknown screen
      {{0, 200}, a4At1200, 96, 1200, {}},                      // nothing to print
      {{300, 200}, {0, 0}, 96, 1200, {}},                      // no page
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSorrelinView::PrintTarget(c.view, c.page, c.screenDpi, c.printerDpi), c.want)
        << c.view.cx << "x" << c.view.cy;
}

TEST_F(ViewsTest, PrintingCancelledWritesNothing) {
  OpenPicture(20, 10);
  const QString pdf = tempRoot.filePath("none.pdf");
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    q.path = pdf.toStdString();
    return ui::IDCANCEL;
  });
  main->OnFilePrint();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ViewsTest, TileTrackingAtActualSize) {
  dkp->resize(250, 300);
  QApplication::processEvents();
  OpenPicture(400, 100);
  doc->m_bShowingOriginal = 0;
  doc->m_nTileWidth = doc->m_nTileHeight = 10;
  doc->m_nTileCols = 40;
  doc->m_tileMaterial.assign(40 * 10, 0);
  dkp->ScrollToPosition(CPoint(100, 0));
  ASSERT_EQ(dkp->GetScrollPosition(), CPoint(100, 0));

  // Without the mouse capture nothing is tracked.
  dkp->TrackMosaicTileAt(5, 5);
  EXPECT_EQ(dkp->m_nLastTile, -1);

  dkp->SetCapture();
  dkp->TrackMosaicTileAt(5, 5);
  EXPECT_EQ(dkp->m_nTileCol, 10);
  EXPECT_EQ(dkp->m_nTileRow, 0);
  EXPECT_EQ(dkp->m_nLastTile, 10);

  // Past the picture, or past the last tile column, nothing changes and the
  // next call works as usual.
  doc->m_nTileCols = 30;
  for (CPoint p : {CPoint(250, 5), CPoint(5, 150), CPoint(-103, 5)}) {
    dkp->TrackMosaicTile(p);
    EXPECT_EQ(dkp->m_nTileCol, 10) << p.x << "," << p.y;
    EXPECT_EQ(dkp->m_nTileRow, 0) << p.x << "," << p.y;
    EXPECT_EQ(dkp->m_bTracking, 0);
  }
  dkp->TrackMosaicTileAt(25, 45);
  EXPECT_EQ(dkp->m_nTileCol, 12);
  EXPECT_EQ(dkp->m_nTileRow, 4);
  EXPECT_EQ(dkp->m_nLastTile, 4 * 30 + 12);
  dkp->ReleaseCapture();
}

TEST_F(ViewsTest, RemainderViewFollowsTheMouseOverTheMosaicWhilePressed) {
  OpenPicture(400, 100);
  doc->m_bShowingOriginal = 0;
  doc->m_nTileWidth = doc->m_nTileHeight = 10;
  doc->m_nTileCols = 40;
  doc->m_tileMaterial.assign(40 * 10, 0);

  // Moving without the button pressed tracks nothing.
  Move(*dkp, CPoint(35, 25));
  EXPECT_EQ(dkp->m_nLastTile, -1);

  Press(*dkp, CPoint(5, 5));
  Move(*dkp, CPoint(35, 25));
  EXPECT_EQ(dkp->m_nTileCol, 3);
  EXPECT_EQ(dkp->m_nTileRow, 2);
  EXPECT_EQ(dkp->m_nLastTile, 2 * 40 + 3);
  Release(*dkp, CPoint(35, 25));

  Move(*dkp, CPoint(55, 5));
  EXPECT_EQ(dkp->m_nLastTile, 2 * 40 + 3);

  // While the picture before the mosaic is shown, the tiles are not followed.
  doc->m_bShowingOriginal = 1;
  Press(*dkp, CPoint(5, 5));
  Move(*dkp, CPoint(55, 5));
  Release(*dkp, CPoint(55, 5));
  EXPECT_EQ(dkp->m_nLastTile, 2 * 40 + 3);
}

TEST_F(ViewsTest, InitialUpdateKeepsFitAndRemeasuresAKeptPicture) {
  // Without a picture the views return to their starting scroll sizes.
  for (PointEditView* view : Views()) view->OnViewFit();
  dkp->m_nLastTile = 7;
  for (PointEditView* view : Views()) view->OnInitialUpdate();
  EXPECT_EQ(main->GetTotalSize(), CSize(10, 10));
  EXPECT_EQ(center->GetTotalSize(), CSize(100, 100));
  EXPECT_EQ(dkp->GetTotalSize(), CSize(100, 100));
  EXPECT_EQ(dkp->m_fScale, 1.0f);
  EXPECT_EQ(dkp->m_nLastTile, -1);

  // A picture that outlives the update keeps its fit in a 400 x 300 client
  // (scale 2.0 for 200 x 100), or its scroll range at 1:1.
  OpenPicture(200, 100);
  center->OnViewActualSize();
  for (PointEditView* view : Views()) view->OnInitialUpdate();
  EXPECT_TRUE(main->m_bFit);
  EXPECT_TRUE(dkp->m_bFit);
  EXPECT_EQ(main->m_fScale, 2.0f);
  EXPECT_EQ(dkp->m_fScale, 2.0f);
  EXPECT_EQ(main->GetTotalSize(), CSize(0, 0));
  EXPECT_EQ(center->m_fScale, 1.0f);
  EXPECT_EQ(center->GetTotalSize(), CSize(199, 99));
}

TEST_F(ViewsTest, DisplayModesShowTheirLayerAndNeedCompositionMode) {
  OpenPicture(200, 100);
  CQvImage& image = *doc->m_pImage;
  image.basePixels = image.AllocLayer(false);
  std::fill(image.basePixels, image.basePixels + image.LayerBytes(), BYTE{30});
  ui::router().SetActiveView(main.get());
  EXPECT_FALSE(ui::router().Update(res::ID_DISPLAY_BASE).enabled);
  doc->m_bComposeMode = 1;
  EXPECT_TRUE(ui::router().Update(res::ID_DISPLAY_BASE).enabled);

  const Surface& s = main->Client()->GetSurface();
  ui::router().Execute(res::ID_DISPLAY_BASE);
  EXPECT_EQ(main->m_nDisplayMode, DISPLAY_BASE);
  EXPECT_EQ(ui::router().Update(res::ID_DISPLAY_BASE).checked, 1);
  PaintAll();
  EXPECT_EQ(s.GetPixel(60, 60), RGB(30, 30, 30));
  ui::router().Execute(res::ID_DISPLAY_OVER);  // no over layer: grey
  PaintAll();
  EXPECT_EQ(s.GetPixel(60, 60), kGrey);
  ui::router().Execute(res::ID_DISPLAY_COMPOSITE);
  PaintAll();
  EXPECT_NE(s.GetPixel(60, 60), kGrey);
  EXPECT_NE(s.GetPixel(60, 60), RGB(30, 30, 30));
  doc->m_bComposeMode = 0;
}

TEST_F(ViewsTest, ResizeWaitsAndRefitsOnlyWithAPicture) {
  main->OnViewFit();
  main->resize(500, 300);
  QApplication::processEvents();
  EXPECT_EQ(host.sleptMs, 0);
  OpenPicture(100, 100);
  main->resize(600, 200);
  QApplication::processEvents();
  EXPECT_GE(host.sleptMs, 100);
  EXPECT_EQ(main->m_fScale, 2.0f);
}
