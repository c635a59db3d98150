// The range panel over a screen in memory: 範囲設定 fixes the capture
// rectangle from the panel's window, a test shot only looks, and the
// panel's keys and close box.
#include <QTest>

#include "model/image/CQvImage.h"
#include "res/CaptureResources.h"
#include "tests/tools/CaptureFixture.h"
#include "tools/CCaptureRangeDlg.h"

class RangePanelTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    screen.Fill(CRect(100, 50, 500, 350), RGB(200, 100, 0));
    screen.Fill(CRect(100, 50, 101, 51), RGB(1, 2, 3));  // the panel's top-left pixel
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_RANGE));
    panel = view->m_pCapturePanel;
    ASSERT_TRUE(panel && panel->IsCreated());
    // The panel's window, frame included, covers (100, 50) to (500, 350).
    panel->move(100, 50);
    panel->resize(QSize(400, 300) - (panel->frameGeometry().size() - panel->geometry().size()));
    QApplication::processEvents();
  }

  // The shown picture's colour at (x, y), y from the top.
  COLORREF Shown(int x, int y) const {
    const CQvImage& image = *doc->m_pImage;
    const BYTE* p = image.pixels + (image.height - 1 - y) * image.Stride() + 3 * x;
    return RGB(p[2], p[1], p[0]);
  }

  CCaptureRangeDlg* panel = nullptr;
};

TEST_F(RangePanelTest, SetRangeTakesThePanelsWindowRectangleAndShowsWhatLayUnderIt) {
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(view->m_bRangeMode, 1);
  EXPECT_EQ(panel->GetWindowRect(), CRect(100, 50, 500, 350));
  // While the panel is up neither the range nor the start command runs.
  doc->m_bCaptureReady = 1;
  view->m_bRangeSet = 1;
  EXPECT_FALSE(Enabled(res::ID_TIMELAPSE_RANGE));
  EXPECT_FALSE(Enabled(res::ID_TIMELAPSE_START));
  view->m_bRangeSet = 0;

  panel->ClickDlgButton(res::IDC_SET_RANGE);
  EXPECT_EQ(view->m_rcCapture, CRect(100, 50, 500, 350));
  EXPECT_EQ(view->m_bRangeSet, 1);
  EXPECT_EQ(view->m_bRangeMode, 0);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(host.sleptMs, 1000);
  ASSERT_EQ(doc->m_pImage->width, 400);
  EXPECT_EQ(doc->m_pImage->height, 300);
  EXPECT_EQ(Shown(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(Shown(399, 299), RGB(200, 100, 0));
  EXPECT_TRUE(Enabled(res::ID_TIMELAPSE_START));

  // Shown again: at its last place and size.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_RANGE));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->GetWindowRect(), CRect(100, 50, 500, 350));
}

TEST_F(RangePanelTest, TestShotLooksWithoutChangingTheRange) {
  view->m_nDisplayMode = DISPLAY_MASK;
  panel->ClickDlgButton(res::IDC_TEST_SHOT);
  EXPECT_EQ(view->m_rcCapture, CRect(0, 0, 300, 240));
  EXPECT_EQ(view->m_bRangeSet, 0);
  EXPECT_EQ(view->m_bRangeMode, 1);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(host.sleptMs, 1000);
  EXPECT_EQ(doc->m_pImage->width, 400);
  EXPECT_EQ(Shown(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);

  // Not while a long operation uses the image.
  CQvImage* inUse = doc->m_pImage;
  doc->m_bBusy = 1;
  panel->ClickDlgButton(res::IDC_TEST_SHOT);
  panel->ClickDlgButton(res::IDC_SET_RANGE);
  EXPECT_EQ(doc->m_pImage, inUse);
  EXPECT_EQ(view->m_bRangeSet, 0);
  EXPECT_EQ(screen.grabs, 1);
}

TEST_F(RangePanelTest, EnterDoesNothingEscapeHidesAndKeepsTheEarlierRange) {
  view->m_rcCapture = CRect(1, 2, 3, 4);
  view->m_bRangeSet = 1;
  panel->move(120, 60);  // moving changes nothing until a button is pressed
  QApplication::processEvents();
  EXPECT_EQ(view->m_rcCapture, CRect(1, 2, 3, 4));

  QTest::keyClick(panel, Qt::Key_Return);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(view->m_bRangeMode, 1);
  QTest::keyClick(panel, Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(panel->IsCreated());
  EXPECT_EQ(view->m_bRangeMode, 0);
  EXPECT_EQ(view->m_rcCapture, CRect(1, 2, 3, 4));
  EXPECT_EQ(view->m_bRangeSet, 1);
  EXPECT_EQ(screen.grabs, 0);

  // The close box cancels the same way.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_RANGE));
  panel->close();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(view->m_bRangeMode, 0);
}
