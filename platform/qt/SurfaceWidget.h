// A widget that shows a Surface and forwards its window events to an owner
// (a view or a picture control). The owner draws with a CDC on the surface
// while the widget paints; the widget then copies the surface to the screen
// unscaled, row 0 at the top. Invalidation is kept in an InvalidArea, so a
// paint hands the owner exactly the area to redraw, clipped to it, with the
// background erased first when asked.
#pragma once

#include <QWidget>

#include "platform/core/Types.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/InvalidArea.h"
#include "platform/gdi/Surface.h"

#ifndef ZANTHORP_INPUT_CODES_DEFINED
#define ZANTHORP_INPUT_CODES_DEFINED
// Mouse-message key flags.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;
// Virtual-key codes of the keys the views handle; letters and digits are their
// upper-case ASCII codes.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;  // VK_F1 + n - 1 for Fn
#endif

// What a widget's owner receives. Coordinates are client pixels.
class SurfaceOwner {
 public:
  virtual ~SurfaceOwner() = default;
  // Draw the invalid area; dc is clipped to it (device = client coordinates).
  virtual void OnPaint(CDC& dc, const CRect& updateBox) {}
  // Erase the background of the invalid area; return false to let the widget
  // fill it with its background colour.
  virtual bool OnEraseBkgnd(CDC& dc) { return false; }
  virtual void OnSize(int width, int height) {}
  virtual void OnLButtonDown(UINT flags, CPoint point) {}
  virtual void OnLButtonUp(UINT flags, CPoint point) {}
  virtual void OnLButtonDblClk(UINT flags, CPoint point) {}
  virtual void OnRButtonDown(UINT flags, CPoint point) {}
  virtual void OnRButtonUp(UINT flags, CPoint point) {}
  virtual void OnMouseMove(UINT flags, CPoint point) {}
  // delta in multiples of 120 per notch, positive away from the user.
  virtual void OnMouseWheel(UINT flags, int delta, CPoint point) {}
  // screenPoint in global coordinates.
  virtual void OnContextMenu(CPoint screenPoint) {}
  virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags) {}
  virtual void OnKeyUp(UINT key, UINT repeatCount, UINT flags) {}
};

// Copies the rows of surface that meet rect (widget pixels) onto the
// widget, row 0 at the top; called from the widget's paint event.
void PaintSurface(QWidget* widget, const Surface& surface, const QRect& rect);

class SurfaceWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceWidget(QWidget* parent = nullptr, SurfaceOwner* owner = nullptr);
  ~SurfaceWidget() override;

  void SetOwner(SurfaceOwner* owner) { owner_ = owner; }
  SurfaceOwner* Owner() const { return owner_; }

  // The surface is always the size of the client area.
  Surface& GetSurface() { return surface_; }
  const Surface& GetSurface() const { return surface_; }
  CRect GetClientRect() const;

  // Colour used to erase when the owner does not erase itself.
  void SetBackgroundColor(COLORREF color) { background_ = color; }
  COLORREF BackgroundColor() const { return background_; }

  // A null rect or region means the whole client area.
  void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
  void InvalidateRgn(const CRgn* region, BOOL erase = TRUE);
  void ValidateRect(const CRect* rect);
  const InvalidArea& Invalid() const { return invalid_; }
  // Paints the invalid area now (owner draw, then screen copy).
  void UpdateWindow();

  // Runs the owner's paint over the invalid area into the surface without
  // touching the screen; used by paintEvent and by code that needs the
  // surface current.
  void PaintInvalid();

  // After drawing straight on the surface (a DC over GetSurface(), as rubber
  // bands do), show the changed part on the screen without asking the owner
  // to repaint it. Null means the whole client area.
  void Flush(const CRect* rect = nullptr);

  // Mouse capture: while held, the widget receives every mouse event, also
  // outside its area.
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const { return captured_; }

  // A Qt key code as a virtual-key code (0 when it has none).
  static UINT VirtualKey(int qtKey);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

  SurfaceOwner* owner_ = nullptr;
  Surface surface_;
  InvalidArea invalid_;
  COLORREF background_ = RGB(255, 255, 255);
  bool captured_ = false;
};
