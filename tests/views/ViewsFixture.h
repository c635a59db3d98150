// The three views beside a document in its sandbox (DocumentTest): each view
// is a shown top-level widget of a chosen size on the offscreen platform. Mouse events are sent to a view's client area as the
// window system would send them.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Commands.h"
#include "tests/model/document/DocumentFixture.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

// A picture with a pattern in its pixels and, when asked, its over layer.
inline CQvImage* MakePicture(int width, int height, int seed, bool withOver) {
  CQvImage* image = MakeImage(width, height, seed);
  if (withOver) {
    image->overPixels = image->AllocLayer(false);
    for (long long i = 0; i < image->LayerBytes(); ++i) image->overPixels[i] = static_cast<BYTE>(seed + 90 + 7 * i);
  }
  return image;
}

class ViewsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    MakeDocument();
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
    DocumentTest::TearDown();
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

  std::unique_ptr<CSorrelinView> main;
  std::unique_ptr<CCenterView> center;
  std::unique_ptr<CDKPView> dkp;
};
