// The real screen grab. The offscreen platform has no screen, so the test
// starts its own X server and runs this program again inside it, where the
// child test shows a window of known colours at a known place and grabs it
// through the main view. Skipped, saying why, only where no X server can be
// started.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "model/image/CQvImage.h"
#include "platform/qt/QtScreenGrabber.h"
#include "tests/model/document/DocumentFixture.h"
#include "tests/support/Waits.h"
#include "tests/support/XvfbChildTest.h"
#include "views/CSorrelinView.h"

namespace {

constexpr const char* kChildFlag = "ZANTHORP_GRAB_CHILD";

COLORREF PixelAt(const CQvImage& image, int x, int y) {
  const BYTE* p = image.pixels + (image.height - 1 - y) * image.Stride() + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

// The screen once the test's window is up: a window at (40, 30), 200 x 100,
// red on the left half and blue on the right, on the black root window.
COLORREF ScreenAt(int sx, int sy) {
  if (sx >= 40 && sx < 240 && sy >= 30 && sy < 130) return sx < 140 ? RGB(255, 0, 0) : RGB(0, 0, 255);
  return RGB(0, 0, 0);
}

// Whether the X server shows that already, as the toolkit's own grab of the
// whole screen sees it.
bool ScreenShowsTheWindow() {
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb q = shot.pixel(x, y);
      if (RGB(qRed(q), qGreen(q), qBlue(q)) != ScreenAt(x, y)) return false;
    }
  return !shot.isNull();
}

QWidget* Block(QWidget* parent, const QRect& place, const QColor& colour) {
  auto* w = new QWidget(parent);
  w->setGeometry(place);
  w->setAutoFillBackground(true);
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, colour);
  w->setPalette(palette);
  return w;
}

}  // namespace

TEST(ScreenGrab, GrabsARealScreenUnderItsOwnXServer) { RunChildUnderXvfb(kChildFlag, "GrabChild.*"); }

class GrabChild : public DocumentTest {};

TEST_F(GrabChild, KnownColoursAtAKnownPlaceAlsoPartlyOffTheScreen) {
  if (qgetenv(kChildFlag) != "1") GTEST_SKIP() << "runs inside the X server that ScreenGrab starts";
  QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  window.setGeometry(40, 30, 200, 100);
  Block(&window, QRect(0, 0, 100, 100), QColor(255, 0, 0));
  Block(&window, QRect(100, 0, 100, 100), QColor(0, 0, 255));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kWaitMs));
  // Exposed is not yet painted: the grabs below start once the screen shows
  // the window.
  ASSERT_TRUE(QTest::qWaitFor(ScreenShowsTheWindow, testsupport::kWaitMs));

  qtui::QtScreenGrabber grabber;
  MakeDocument();
  CSorrelinView view;  // never shown: it would cover the screen
  const struct {
    CRect rect;
  } cases[] = {{CRect(20, 20, 260, 140)}, {CRect(-30, -20, 70, 50)}, {CRect(600, 440, 700, 520)}};
  for (const auto& c : cases) {
    view.m_rcCapture = c.rect;
    view.GrabScreenRect();
    const CQvImage& image = *doc->m_pImage;
    ASSERT_EQ(image.width, c.rect.Width());
    ASSERT_EQ(image.height, c.rect.Height());
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int sx = c.rect.left + x, sy = c.rect.top + y;
        const COLORREF want = ScreenAt(sx, sy);
        if (PixelAt(image, x, y) != want && wrong++ < 5)
          ADD_FAILURE() << "(" << sx << "," << sy << ") is " << std::hex << PixelAt(image, x, y) << " not " << want;
      }
    }
    EXPECT_EQ(wrong, 0) << c.rect.left << "," << c.rect.top;
  }
}
