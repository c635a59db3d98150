// Effect dialogs on a document in its sandbox, run through the modal
// responder with the real widgets shown on the offscreen platform.
//
//   TEST_F(EffectDialogTest, Something) {
//     OpenImage(640, 480);
//     CToneDlg dlg;
//     dlg.m_mode = 2;
//     Run(dlg, [&](DialogDriver& d) {
//       d.SetSlider(1066, 30);
//       d.ReleaseSlider(1066);             // the mouse lets the slider go
//       d.Drag(d.InThumbnail(0, 0), d.InThumbnail(40, 30));
//       EXPECT_EQ(d.Preview(), Expected(...));
//       return ui::IDOK;
//     });
//   }
//
// Inside the responder the dialog is shown and painted; Settle() delivers
// pending paints. Mouse events are sent as the window system sends them, in
// the dialog's client coordinates; a slider can also be dragged by its
// handle with real mouse events (DragSliderTo).
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "effects/dialogs/CEffectPreviewDlg.h"
#include "effects/previews/PreviewRegion.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Modal.h"
#include "tests/effects/previews/PreviewTestSupport.h"
#include "tests/model/document/DocumentFixture.h"

// Expects two regions to hold the same pixels, naming the first difference.
#define EXPECT_REGION_EQ(expected, actual) EXPECT_TRUE(previewtest::Same((expected), (actual)))

// A picture with smooth gradients in all three channels and a fine texture
// over them, so every correction changes many different levels.
inline CQvImage* MakeGradientImage(int width, int height) {
  auto* image = new CQvImage();
  image->width = width;
  image->height = height;
  image->bytesPerPixel = 3;
  image->pixels = image->AllocLayer(true);
  for (int y = 0; y < height; ++y) {
    BYTE* p = image->pixels + y * image->Stride();
    for (int x = 0; x < width; ++x, p += 3) {
      const int texture = (x * 7 + y * 13) % 17;
      p[0] = static_cast<BYTE>((x * 255 / std::max(width - 1, 1) + texture) % 256);
      p[1] = static_cast<BYTE>((y * 255 / std::max(height - 1, 1) + 2 * texture) % 256);
      p[2] = static_cast<BYTE>(((x + y) * 3 + texture * 5) % 256);
    }
  }
  return image;
}

// The whole picture drawn on black at the scale that fits it into w x h
// pixels, read back top row first: what a whole-picture dialog computes
// its effect on.
inline preview::Region ScaledPicture(CQvImage& image, int w, int h) {
  Surface surface(w, h);
  surface.Fill(RGB(0, 0, 0));
  CDC dc(&surface);
  image.Draw(&dc, preview::ThumbnailScale(w, h, image.width, image.height));
  preview::Region r(w, h);
  for (int y = 0; y < h; ++y) std::memcpy(r.Row(y), surface.Row(y), static_cast<size_t>(w) * 3);
  return r;
}

// Everything a picture control shows.
inline preview::Region PictureShown(const CEffectPreviewDlg& dlg, int id = res::effects::IDC_THUMBNAIL) {
  const Surface* s = dlg.PictureSurface(id);
  preview::Region r(s->Width(), s->Height());
  for (int y = 0; y < r.height; ++y) std::memcpy(r.Row(y), s->Row(y), static_cast<size_t>(r.width) * 3);
  return r;
}

// Works an open dialog as a user would.
class DialogDriver {
 public:
  explicit DialogDriver(CEffectPreviewDlg& dialog) : dialog_(dialog) {}

  CEffectPreviewDlg& Dialog() { return dialog_; }

  // Delivers pending events, paints included.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents();
      QApplication::processEvents();
    }
  }

  // ---- the mouse over the dialog (client coordinates) ----
  void Send(QEvent::Type type, CPoint p) {
    const QPointF local(p.x, p.y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, dialog_.mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(&dialog_, &event);
  }
  void Press(CPoint p) { Send(QEvent::MouseButtonPress, p); }
  void Move(CPoint p) { Send(QEvent::MouseMove, p); }
  void Release(CPoint p) { Send(QEvent::MouseButtonRelease, p); }
  // Press, move in steps, release, delivering paints after each event.
  void Drag(CPoint from, CPoint to, int steps = 4) {
    Press(from);
    Settle();
    for (int i = 1; i <= steps; ++i) {
      Move(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
      Settle();
    }
    Release(to);
    Settle();
  }

  // The thumbnail frame in client coordinates, and a point dx, dy from its
  // top-left corner.
  CRect Thumbnail() const { return dialog_.GetControlRect(dialog_.ThumbnailId()); }
  CPoint InThumbnail(int dx, int dy) const { return CPoint(Thumbnail().left + dx, Thumbnail().top + dy); }

  // ---- reading the picture controls ----
  // The w x h pixels at the top-left of a picture control.
  preview::Region Pixels(int id, int w, int h) const {
    const Surface* s = dialog_.PictureSurface(id);
    preview::Region r(w, h);
    if (!s) return preview::Region();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const COLORREF c = s->GetPixel(x, y);
        BYTE* p = r.At(x, y);
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
      }
    return r;
  }
  // What the preview frame shows of the current region.
  preview::Region Preview() const {
    const preview::Block b = dialog_.PreviewBlock();
    return Pixels(dialog_.PreviewId(), b.Width(), b.Height());
  }
  // The current region of the image, unprocessed.
  preview::Region Source() const {
    const preview::Block b = dialog_.PreviewBlock();
    const CQvImage& image = *g_pDoc->m_pImage;
    return preview::ExtractRegion(image.pixels, image.width, image.height, b.x0, b.y0, b.Width(), b.Height());
  }

  // ---- sliders ----
  QSlider* Slider(int id) const { return dialog_.GetDlgItemAs<QSlider>(id); }
  // Sets the position as code or the keyboard would (no mouse release).
  void SetSlider(int id, int position) {
    dialog_.SetTrackbarPos(id, position);
    Settle();
  }
  // A click on the slider's handle: press and release without moving.
  void ReleaseSlider(int id) {
    QSlider* s = Slider(id);
    const QPoint handle = HandleCentre(s);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, handle);
    Settle();
  }
  // Presses the handle and moves the mouse until the slider reaches the
  // position (or cannot move further), without releasing.
  void PressAndSlideTo(int id, int position) {
    QSlider* s = Slider(id);
    QPoint at = HandleCentre(s);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 2000 && s->value() != position; ++i) {
      at.rx() += s->value() < position ? 1 : -1;
      if (at.x() < -20 || at.x() > s->width() + 20) break;
      QMouseEvent move(QEvent::MouseMove, QPointF(at), s->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(s, &move);
    }
    Settle();
  }
  void ReleaseSliderMouse(int id) {
    QSlider* s = Slider(id);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, HandleCentre(s));
    Settle();
  }

 private:
  // The slider's style option as the slider fills it for itself (its own
  // filler is protected).
  static QPoint HandleCentre(QSlider* s) {
    QStyleOptionSlider option;
    option.initFrom(s);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = s->orientation();
    option.maximum = s->maximum();
    option.minimum = s->minimum();
    option.tickPosition = s->tickPosition();
    option.tickInterval = s->tickInterval();
    option.upsideDown = s->orientation() == Qt::Horizontal
                            ? s->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !s->invertedAppearance();
    option.direction = Qt::LeftToRight;  // the upside-down flag already accounts for it
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    option.singleStep = s->singleStep();
    option.pageStep = s->pageStep();
    if (s->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s).center();
  }

  CEffectPreviewDlg& dialog_;
};

class EffectDialogTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    MakeDocument();
  }

  // Gives the document a width x height image (MakeGradientImage); returns it.
  CQvImage& OpenImage(int width, int height) {
    delete doc->m_pImage;
    doc->m_pImage = MakeGradientImage(width, height);
    return *doc->m_pImage;
  }

  // Runs the dialog modally; act sees it shown and painted and answers
  // IDOK or IDCANCEL (the button is then clicked as the user would).
  int Run(CEffectPreviewDlg& dialog, const std::function<int(DialogDriver&)>& act) {
    int asked = 0;
    ui::ScopedResponder responder([&](ui::ModalRequest& q) {
      if (q.kind != ui::ModalKind::Dialog) return ui::IDCANCEL;
      if (asked++ > 0) return ui::IDCANCEL;
      dialog.show();
      DialogDriver driver(dialog);
      driver.Settle();
      return act(driver);
    });
    return dialog.DoModal();
  }
};
