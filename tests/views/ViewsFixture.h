// The three views side by side with a document in a sandbox: each view is a
// shown top-level widget of a chosen size on the offscreen platform, a
// recording host answers message boxes, and an in-memory profile stands in
// for the settings. Mouse events are sent to a view's client area as the
// window system would send them.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Commands.h"
#include "platform/ui/Profile.h"
#include "platform/ui/TestHost.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

// A layer of the image's size filled with a smooth pattern.
inline BYTE* PatternLayer(const CQvImage& image, int seed) {
  BYTE* layer = image.AllocLayer(false);
  for (int y = 0; y < image.height; ++y) {
    BYTE* row = layer + y * image.Stride();
    for (int x = 0; x < image.width; ++x) {
      row[3 * x] = static_cast<BYTE>(seed + x);
      row[3 * x + 1] = static_cast<BYTE>(seed + 2 * y);
      row[3 * x + 2] = static_cast<BYTE>(seed + x + y);
    }
  }
  return layer;
}

inline CQvImage* MakePicture(int width, int height, int seed, bool withOver) {
  auto* image = new CQvImage();
  image->width = width;
  image->height = height;
  image->bytesPerPixel = 3;
  image->pixels = PatternLayer(*image, seed);
  if (withOver) image->overPixels = PatternLayer(*image, seed + 90);
  return image;
}

class ViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tempRoot.isValid());
    previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempRoot.path().toUtf8());
    ui::SetProfile(&profile);
    doc = std::make_unique<CSorrelinDoc>();
    main = std::make_unique<CSorrelinView>();
    center = std::make_unique<CCenterView>();
    dkp = std::make_unique<CDKPView>();
    for (ViewPane* view : Views()) {
      view->resize(400, 300);
      view->show();
      view->OnInitialUpdate();
    }
    QApplication::processEvents();
    ui::router().SetDocument(doc.get());
  }

  void TearDown() override {
    ui::router().SetDocument(nullptr);
    ui::router().SetActiveView(nullptr);
    dkp.reset();
    center.reset();
    main.reset();
    doc.reset();
    ui::SetProfile(nullptr);
    if (previousTmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previousTmp);
  }

  std::vector<PointEditView*> Views() const { return {main.get(), dkp.get(), center.get()}; }

  // Gives the document an image and a cut image of the same size (the cut
  // image with its piece when asked), refits and repaints every view.
  void OpenPicture(int width, int height, bool withPiece = true) {
    doc->m_pImage = MakePicture(width, height, 10, false);
    doc->m_pWorkImage = MakePicture(width, height, 40, withPiece);
    for (PointEditView* view : Views()) {
      view->UpdateFitScale();
      view->UpdateScrollSizes();
      view->Invalidate(TRUE);
    }
  }

  void SetPoints(const std::vector<CPoint>& points) {
    doc->RemoveAllPoints();
    for (const CPoint& p : points) doc->AppendPoint(p.x, p.y, 255, 0, 0);
    doc->m_nCurPoint = -1;
  }

  // Paints whatever is invalid in every view.
  void PaintAll() {
    for (PointEditView* view : Views()) view->UpdateWindow();
  }

  static void Send(PointEditView& view, QEvent::Type type, CPoint p, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local(p.x, p.y);
    const QPointF global = view.Client()->mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::MouseButtons()
                                      : Qt::MouseButtons(button);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(view.Client(), &event);
  }
  static void Press(PointEditView& v, CPoint p) { Send(v, QEvent::MouseButtonPress, p); }
  static void Release(PointEditView& v, CPoint p) { Send(v, QEvent::MouseButtonRelease, p); }
  static void Move(PointEditView& v, CPoint p) { Send(v, QEvent::MouseMove, p); }
  static void Click(PointEditView& v, CPoint p) {
    Press(v, p);
    Release(v, p);
  }
  // The window system's order: press, release, double-click, release.
  static void DoubleClick(PointEditView& v, CPoint p) {
    Click(v, p);
    Send(v, QEvent::MouseButtonDblClick, p);
    Release(v, p);
  }

  QTemporaryDir tempRoot;
  QByteArray previousTmp;
  ui::MemoryProfile profile;
  ui::TestHost host;
  std::unique_ptr<CSorrelinDoc> doc;
  std::unique_ptr<CSorrelinView> main;
  std::unique_ptr<CCenterView> center;
  std::unique_ptr<CDKPView> dkp;
};
