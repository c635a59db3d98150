// The floating window's test shot on a real screen: the window hides
// before the grab, so the shot shows what lies under it. The offscreen
// platform has no screen, so the test starts its own X server and runs this
// program again inside it. Skipped, saying why, only where no X server can
// be started.
#include <QTest>
#include <QWidget>

#include "app/CMainFrame.h"
#include "model/image/CQvImage.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtScreenGrabber.h"
#include "tests/model/document/DocumentFixture.h"
#include "tests/support/XvfbChildTest.h"
#include "tools/CCaptureAreaDlg.h"
#include "res/CompositionResources.h"
#include "views/CSorrelinView.h"

namespace {

constexpr const char* kChildFlag = "ZANTHORP_AREA_CHILD";

}  // namespace

TEST(AreaWindow, TestShotOnARealScreen) { RunChildUnderXvfb(kChildFlag, "AreaChild.*"); }

class AreaChild : public DocumentTest {};

TEST_F(AreaChild, ShotShowsWhatLiesUnderTheWindow) {
  if (qgetenv(kChildFlag) != "1") GTEST_SKIP() << "runs inside the X server that AreaWindow starts";
  QWidget below(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  below.setGeometry(0, 0, 640, 480);
  below.setAutoFillBackground(true);
  QPalette palette = below.palette();
  palette.setColor(QPalette::Window, QColor(0, 200, 0));
  below.setPalette(palette);
  below.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));

  qtui::QtScreenGrabber grabber;
  MakeDocument();
  CSorrelinView view;  // never shown
  CCaptureAreaDlg window;
  window.Create();
  window.move(100, 80);
  window.ShowWindow(SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(300);
  window.ClickDlgButton(res::compose::IDC_AREA_TEST_SHOT);
  const CQvImage& image = *doc->m_pImage;
  const CRect rect = window.GetWindowRect();
  ASSERT_EQ(image.width, rect.Width());
  int green = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const BYTE* p = image.pixels + y * image.Stride() + 3 * x;
      if (p[0] == 0 && p[1] == 200 && p[2] == 0) ++green;
    }
  EXPECT_EQ(green, image.width * image.height);
  EXPECT_TRUE(window.isVisible());
}
