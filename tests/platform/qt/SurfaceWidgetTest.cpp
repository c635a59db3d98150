// The surface widget on Qt's offscreen platform: what the owner draws is what
// the screen shows, paints are clipped to the invalid area, and mouse, key
// and size events reach the owner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/SurfaceWidget.h"
#include "tests/support/Waits.h"

namespace {

// Test owner that counts paints and erases, keeps the last paint box and size, and logs each mouse
// and key event into three parallel vectors, so index k in events, flags and points always
// describes the same event.
struct Recorder : SurfaceOwner {
  int paints = 0;
  int erases = 0;
  // Returned unchanged from OnEraseBkgnd; no test here sets it to true.
  bool eraseItself = false;
  // OnPaint uses only its blue channel, so a repaint after changing fill shows up as a new blue
  // value in the painted pixels.
  COLORREF fill = RGB(200, 30, 60);
  CRect lastBox;
  CSize lastSize;
  std::vector<std::string> events;
  std::vector<UINT> flags;
  std::vector<CPoint> points;

  void OnPaint(CDC& dc, const CRect& box) override {
    ++paints;
    lastBox = box;
    // A picture with every pixel distinct, drawn over the whole client area:
    // the clip keeps it to the invalid part.
    const Surface& s = *dc.GetSurface();
    // Pixel (x, y) gets red 5x, green 7y and the blue of fill, so (3, 10) with the default fill is
    // RGB(15, 70, 60), the value checked in the first test.
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) dc.SetPixelV(x, y, RGB(x * 5, y * 7, GetBValue(fill)));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(&pen);
    // The XOR pen flips every bit under the diagonal, so a second draw over the same pixel would
    // restore it; this is how the clip test can tell a paint that leaked outside the invalid area.
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(s.Width(), s.Height());
  }
  bool OnEraseBkgnd(CDC&) override {
    ++erases;
    return eraseItself;
  }
  void OnSize(int w, int h) override { lastSize = CSize(w, h); }
  // Key events reuse flags for the key code and store an empty point, keeping the three vectors
  // the same length.
  void Note(const char* what, UINT f, CPoint p) {
    events.push_back(what);
    flags.push_back(f);
    points.push_back(p);
  }
  void OnLButtonDown(UINT f, CPoint p) override { Note("ldown", f, p); }
  void OnLButtonUp(UINT f, CPoint p) override { Note("lup", f, p); }
  void OnLButtonDblClk(UINT f, CPoint p) override { Note("ldbl", f, p); }
  void OnRButtonDown(UINT f, CPoint p) override { Note("rdown", f, p); }
  void OnRButtonUp(UINT f, CPoint p) override { Note("rup", f, p); }
  void OnKeyDown(UINT key, UINT, UINT) override { Note("keydown", key, CPoint()); }
  void OnKeyUp(UINT key, UINT, UINT) override { Note("keyup", key, CPoint()); }
};

::testing::AssertionResult ScreenShowsSurface(SurfaceWidget& w) {
  // Converting the grab to RGB32 makes pixel() return comparable values; only red, green and blue
  // are compared, first the size and then pixels in row order, reporting the first mismatch.
  const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const Surface& s = w.GetSurface();
  if (shot.width() != s.Width() || shot.height() != s.Height())
    return ::testing::AssertionFailure() << "grab is " << shot.width() << " x " << shot.height();
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const QRgb q = shot.pixel(x, y);
      const COLORREF c = s.GetPixel(x, y);
      if (qRed(q) != GetRValue(c) || qGreen(q) != GetGValue(c) || qBlue(q) != GetBValue(c))
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(SurfaceWidget, ScreenShowsTheSurfaceUprightAndUnscaled) {
  Recorder owner;
  SurfaceWidget w(nullptr, &owner);
  w.resize(37, 23);  // odd width: padded rows
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitMs));
  EXPECT_EQ(owner.lastSize, CSize(37, 23));
  // Forces the pending paint to run now, so at least one OnPaint has happened before the surface
  // is read.
  w.UpdateWindow();
  EXPECT_GE(owner.paints, 1);
  EXPECT_EQ(w.GetSurface().GetPixel(3, 10), RGB(15, 70, 60));  // picture row 10 is row 10 from the top
  EXPECT_TRUE(ScreenShowsSurface(w));
}

TEST(SurfaceWidget, PaintIsClippedToTheInvalidArea) {
  Recorder owner;
  SurfaceWidget w(nullptr, &owner);
  w.SetBackgroundColor(RGB(1, 2, 3));
  w.resize(30, 30);  // square, so the XOR diagonal is x == y
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitMs));
  w.UpdateWindow();
  // A copy of the fully painted surface, so pixels outside the later invalid rectangle can be
  // checked as unchanged.
  const Surface before = w.GetSurface();

  // Redraw one rectangle with another colour: only it changes, and the XOR
  // diagonal outside it is not toggled a second time.
  owner.fill = RGB(0, 0, 99);
  const CRect part(5, 4, 12, 9);
  // FALSE asks for no erase, so the erase count stays at the single one from the first full paint.
  w.InvalidateRect(&part, FALSE);
  w.UpdateWindow();
  EXPECT_EQ(owner.lastBox, part);
  EXPECT_EQ(owner.erases, 1);  // only the first, full paint erased
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inside = part.PtInRect(CPoint(x, y));
      // Inside the rectangle blue must be the new 99, except on the diagonal where the XOR line
      // flipped it: at (6, 6) the stored blue is 156 and 156 ^ 255 gives 99.
      if (inside) EXPECT_EQ(GetBValue(w.GetSurface().GetPixel(x, y)) ^ (x == y ? 255 : 0), 99) << x << "," << y;
      else EXPECT_EQ(w.GetSurface().GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
    }
  EXPECT_TRUE(w.Invalid().IsEmpty());
  EXPECT_TRUE(ScreenShowsSurface(w));

  // Drawing straight on the surface and flushing shows it without a repaint
  // by the owner.
  const int paints = owner.paints;
  // Drawing through a CDC on the surface bypasses the owner; the unchanged paint count after
  // repaint shows the screen came from the stored surface.
  CDC dc(&w.GetSurface());
  dc.FillSolidRect(0, 0, 4, 4, RGB(250, 250, 0));
  w.Flush();
  QApplication::processEvents();
  w.repaint();
  EXPECT_EQ(owner.paints, paints);
  EXPECT_TRUE(ScreenShowsSurface(w));
}

TEST(SurfaceWidget, EraseUsesTheOwnerOrTheBackgroundColour) {
  // With no owner the erase fills with the background colour, checked at (7, 5), the bottom-right
  // pixel of the 8 x 6 client area.
  SurfaceWidget bare;
  bare.SetBackgroundColor(RGB(102, 102, 102));
  bare.resize(8, 6);
  bare.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare, testsupport::kWaitMs));
  bare.UpdateWindow();
  EXPECT_EQ(bare.GetSurface().GetPixel(7, 5), RGB(102, 102, 102));
  EXPECT_TRUE(ScreenShowsSurface(bare));

  struct Painter : SurfaceOwner {
    bool OnEraseBkgnd(CDC& dc) override {
      // The fill reaches past the 8 x 6 surface; returning true leaves the owner's green in place
      // instead of the background grey.
      dc.FillSolidRect(0, 0, 100, 100, RGB(0, 90, 0));
      return true;
    }
  } owner;
  SurfaceWidget w(nullptr, &owner);
  w.SetBackgroundColor(RGB(102, 102, 102));
  w.resize(8, 6);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitMs));
  w.UpdateWindow();
  EXPECT_EQ(w.GetSurface().GetPixel(0, 0), RGB(0, 90, 0));
}

TEST(SurfaceWidget, ForwardsMouseAndKeys) {
  Recorder owner;
  SurfaceWidget w(nullptr, &owner);
  w.resize(50, 40);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitMs));
  // Shift with the left button gives MK_LBUTTON | MK_SHIFT; on the release no button or modifier
  // is held, so its flags are 0.
  QTest::mousePress(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(8, 9));
  QTest::mousePress(&w, Qt::RightButton, Qt::ControlModifier, QPoint(20, 21));
  QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, QPoint(20, 21));
  QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  w.setFocus();
  QTest::keyClick(&w, Qt::Key_Left);
  QTest::keyClick(&w, Qt::Key_Delete);
  QTest::keyClick(&w, Qt::Key_S);

  // A double click can bring extra press and release events, so only the first two are checked by
  // index and the rest are found by search.
  ASSERT_GE(owner.events.size(), 5u);
  EXPECT_EQ(owner.events[0], "ldown");
  EXPECT_EQ(owner.flags[0], MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(owner.points[0], CPoint(7, 9));
  EXPECT_EQ(owner.events[1], "lup");
  EXPECT_EQ(owner.flags[1], 0u);
  EXPECT_NE(std::find(owner.events.begin(), owner.events.end(), "ldbl"), owner.events.end());
  const auto r = std::find(owner.events.begin(), owner.events.end(), "rdown");
  ASSERT_NE(r, owner.events.end());
  EXPECT_EQ(owner.flags[static_cast<std::size_t>(r - owner.events.begin())], MK_RBUTTON | MK_CONTROL);

  std::vector<UINT> downs;
  for (std::size_t k = 0; k < owner.events.size(); ++k)
    if (owner.events[k] == "keydown") downs.push_back(owner.flags[k]);
  // Qt keys arrive as virtual-key codes, and a letter key as its uppercase character.
  EXPECT_EQ(downs, (std::vector<UINT>{VK_LEFT, VK_DELETE, 'S'}));
}
