// The floating window's test shot on a real screen: the window hides
// before the grab, so the shot shows what lies under it. The offscreen
// platform has no screen, so the test starts its own X server and runs this
// program again inside it. Skipped, saying why, only where no X server can
// be started.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "app/CMainFrame.h"
#include "model/image/CQvImage.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtScreenGrabber.h"
#include "tests/model/document/DocumentFixture.h"
#include "tests/support/Waits.h"
#include "tests/support/XvfbChildTest.h"
#include "tools/CCaptureAreaDlg.h"
#include "res/CompositionResources.h"
#include "views/CSorrelinView.h"

namespace {

constexpr const char* kChildFlag = "ZANTHORP_AREA_CHILD";

// How many pixels of `rect` on the screen, as the toolkit's own grab sees
// it, are the green of the window below.
int GreenOnScreen(const QRect& rect) {
  const QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  int green = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) green += shot.pixel(x, y) == qRgb(0, 200, 0);
  return green;
}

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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&below, testsupport::kWaitMs));
  // Exposed is not yet painted: wait for the green to be on the screen.
  const QRect screen(0, 0, 640, 480);
  ASSERT_TRUE(QTest::qWaitFor([&] { return GreenOnScreen(screen) == 640 * 480; }, testsupport::kWaitMs));

  qtui::QtScreenGrabber grabber;
  MakeDocument();
  CSorrelinView view;  // never shown
  CCaptureAreaDlg window;
  window.Create();
  window.move(100, 80);
  window.ShowWindow(SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kWaitMs));
  // And for the window to be drawn over it, so that a shot taken with the
  // window still up would not pass.
  ASSERT_TRUE(QTest::qWaitFor([&] { return GreenOnScreen(window.frameGeometry()) == 0; }, testsupport::kWaitMs));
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
