// The widget that puts a Surface on the screen and passes window events on.
#include "platform/qt/SurfaceWidget.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Floor, not truncation: a point at -0.5, as a captured mouse left of the widget gives, becomes -1
// rather than 0.
CPoint ToPoint(const QPointF& p) {
  return CPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

}  // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent, SurfaceOwner* owner) : QWidget(parent), owner_(owner) {
  // Every pixel comes from the surface, so Qt need not clear anything first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse tracking sends moves with no button down to OnMouseMove; strong focus lets key events
  // reach the owner.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

SurfaceWidget::~SurfaceWidget() = default;

CRect SurfaceWidget::GetClientRect() const { return CRect(0, 0, width(), height()); }

// The rect is recorded for the owner's paint and the same area is scheduled on screen; normalizing
// keeps a rect given with right < left a positive QRect.
void SurfaceWidget::InvalidateRect(const CRect* rect, BOOL erase) {
  invalid_.InvalidateRect(rect, erase);
  if (rect == nullptr) update();
  else {
    CRect r = *rect;
    r.NormalizeRect();
    update(ToQRect(r));
  }
}

// Only the bounding box is scheduled on screen; the exact region stays in invalid_ to clip the
// owner's paint. An empty box schedules nothing.
void SurfaceWidget::InvalidateRgn(const CRgn* region, BOOL erase) {
  invalid_.InvalidateRgn(region, erase);
  if (region == nullptr) {
    update();
    return;
  }
  CRect box;
  region->GetRgnBox(&box);
  if (!box.IsRectEmpty()) update(ToQRect(box));
}

// Removes the area from the owner's pending paint only; a screen update already scheduled still
// copies the surface as it is.
void SurfaceWidget::ValidateRect(const CRect* rect) { invalid_.ValidateRect(rect); }

// The box is read before PaintInvalid empties the area; the synchronous repaint then calls
// PaintInvalid again, which finds nothing left and only copies.
void SurfaceWidget::UpdateWindow() {
  CRect box;
  if (!invalid_.GetUpdateRect(&box)) return;
  PaintInvalid();
  repaint(ToQRect(box));
}

// Take empties the area, so each invalid pixel is drawn once; while the surface has no size the
// area stays pending. The background colour fills only when the owner declines to erase or there
// is none.
void SurfaceWidget::PaintInvalid() {
  if (invalid_.IsEmpty() || surface_.IsEmpty()) return;
  InvalidArea::Update update = invalid_.Take();
  CDC dc(&surface_);
  dc.SelectClipRgn(&update.region);
  if (update.erase && (owner_ == nullptr || !owner_->OnEraseBkgnd(dc))) {
    CBrush background(background_);
    dc.FillRgn(&update.region, &background);
  }
  if (owner_ != nullptr) {
    CRect box;
    update.region.GetRgnBox(&box);
    // The owner may move the origin; the clip stays in client coordinates.
    owner_->OnPaint(dc, box);
  }
}

// Unlike InvalidateRect, invalid_ is left alone, so the next paint copies the surface without
// calling the owner.
void SurfaceWidget::Flush(const CRect* rect) {
  if (rect == nullptr) update();
  else {
    CRect r = *rect;
    r.NormalizeRect();
    update(ToQRect(r));
  }
}

// The flag is set even while hidden, so HasCapture reports it; the Qt grab is taken only while
// visible.
void SurfaceWidget::SetCapture() {
  captured_ = true;
  if (isVisible()) grabMouse();
}

void SurfaceWidget::ReleaseCapture() {
  if (captured_ && QWidget::mouseGrabber() == this) releaseMouse();
  captured_ = false;
}

void PaintSurface(QWidget* widget, const Surface& surface, const QRect& rect) {
  if (surface.IsEmpty()) return;
  const QRect area = rect.intersected(QRect(0, 0, surface.Width(), surface.Height()));
  if (area.isEmpty()) return;
  // The rows top..bottom-1 of the picture are memory rows height-bottom ..
  // height-top-1: wrap them without copying, then flip them upright.
  const int top = area.top(), bottom = area.bottom() + 1;
  const BYTE* first = surface.Bits() + static_cast<std::size_t>(surface.Height() - bottom) * surface.Stride();
  const QImage rows(first, surface.Width(), bottom - top, surface.Stride(), QImage::Format_BGR888);
  QPainter painter(widget);
  painter.drawImage(QPoint(0, top), rows.mirrored(false, true));
}

// The owner draws the pending area into the surface before the event's rect is copied to the
// screen.
void SurfaceWidget::paintEvent(QPaintEvent* event) {
  PaintInvalid();
  PaintSurface(this, surface_, event->rect());
}

// All of the resized surface is marked for an erased repaint before the owner hears the new size;
// the drawing waits for Qt's paint event.
void SurfaceWidget::resizeEvent(QResizeEvent* event) {
  const int w = event->size().width(), h = event->size().height();
  surface_.Resize(w, h);
  invalid_.SetClientSize(w, h);
  invalid_.InvalidateRect(nullptr, TRUE);
  if (owner_ != nullptr) owner_->OnSize(w, h);
}

void SurfaceWidget::hideEvent(QHideEvent* event) {
  // Only the Qt grab is let go; captured_ keeps its value.
  if (QWidget::mouseGrabber() == this) releaseMouse();
  QWidget::hideEvent(event);
}

// Alt is not mapped. Example: left button with Ctrl gives 0x0001 | 0x0008 = 0x0009.
UINT SurfaceWidget::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  UINT flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  const UINT flags = MouseFlags(event->buttons(), event->modifiers());
  const CPoint p = ToPoint(event->position());
  // Only left and right presses reach the owner; a middle press is dropped.
  if (event->button() == Qt::LeftButton) owner_->OnLButtonDown(flags, p);
  else if (event->button() == Qt::RightButton) owner_->OnRButtonDown(flags, p);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  const UINT flags = MouseFlags(event->buttons(), event->modifiers());
  const CPoint p = ToPoint(event->position());
  if (event->button() == Qt::LeftButton) owner_->OnLButtonUp(flags, p);
  else if (event->button() == Qt::RightButton) owner_->OnRButtonUp(flags, p);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  const UINT flags = MouseFlags(event->buttons(), event->modifiers());
  const CPoint p = ToPoint(event->position());
  // A right double click arrives as a second right press, the owner having no right double-click
  // handler.
  if (event->button() == Qt::LeftButton) owner_->OnLButtonDblClk(flags, p);
  else if (event->button() == Qt::RightButton) owner_->OnRButtonDown(flags, p);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  owner_->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), ToPoint(event->position()));
}

void SurfaceWidget::wheelEvent(QWheelEvent* event) {
  if (owner_ == nullptr) return;
  // angleDelta is in eighths of a degree, 120 per usual notch, the owner's scale; horizontal
  // scrolling is dropped.
  owner_->OnMouseWheel(MouseFlags(event->buttons(), event->modifiers()), event->angleDelta().y(),
                       ToPoint(event->position()));
}

void SurfaceWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (owner_ == nullptr) return;
  owner_->OnContextMenu(CPoint(event->globalPos().x(), event->globalPos().y()));
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  const UINT key = VirtualKey(event->key());
  // These are left to QWidget, which ignores them so they pass on to the parent.
  if (owner_ == nullptr || key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Bit 14: the key was already down (auto-repeat).
  owner_->OnKeyDown(key, 1, event->isAutoRepeat() ? 0x4000u : 0u);
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
  const UINT key = VirtualKey(event->key());
  if (owner_ == nullptr || key == 0) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  // An auto-repeating key sends only further presses until it is let go.
  if (event->isAutoRepeat()) return;
  // 0xC000 sets bits 15 and 14: the key is being released and was down before.
  owner_->OnKeyUp(key, 1, 0xC000u);
}

UINT SurfaceWidget::VirtualKey(int qtKey) {
  // Qt's letter, digit and function-key codes run in order, so Key_C gives 'A' + 2 = 0x43 and
  // Key_F5 gives VK_F1 + 4 = 0x74.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}
