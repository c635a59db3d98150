// The scroll view every point-editing view stands on: a focusable pane of
// the frame's splitter holding a client area (a SurfaceWidget that the view
// draws on with our DC) and two scroll bars that appear when the total
// scroll size exceeds the client area. As the active view it is the first
// target of the command route.
//
// The view draws in OnDraw on a DC prepared with its scroll position (the
// viewport origin is minus the scroll position), so at 1:1 it can draw in
// image coordinates. The corner and the client's erase colour are grey
// RGB(102, 102, 102).
#pragma once

#include <QWidget>

#include "platform/core/Types.h"
#include "platform/gdi/CDC.h"
#include "platform/qt/SurfaceWidget.h"
#include "platform/ui/Commands.h"

class QScrollBar;

class ViewPane : public QWidget, public ui::CommandTarget, public SurfaceOwner {
 public:
  explicit ViewPane(QWidget* parent = nullptr);
  ~ViewPane() override;

  // Called by the framework when a document is created or opened: each view
  // returns to its starting zoom and state.
  virtual void OnInitialUpdate() {}

  // Draws the view; dc is prepared (scroll offset applied) by the caller.
  virtual void OnDraw(CDC* dc) {}
  // Applies the scroll position to a DC of the client area.
  void OnPrepareDC(CDC* dc) const;

  // ---- scrolling -------------------------------------------------------------
  // Total scrollable size in client pixels; (0, 0) hides both bars.
  void SetScrollSizes(CSize total);
  CSize GetTotalSize() const { return m_totalSize; }
  CPoint GetScrollPosition() const;
  void ScrollToPosition(CPoint position);

  // ---- the client area ---------------------------------------------------------
  SurfaceWidget* Client() const { return m_client; }
  CRect GetClientRect() const { return m_client->GetClientRect(); }
  void Invalidate(BOOL erase = TRUE) { m_client->Invalidate(erase); }
  void InvalidateRect(const CRect* rect, BOOL erase = TRUE) { m_client->InvalidateRect(rect, erase); }
  void InvalidateRgn(const CRgn* region, BOOL erase = TRUE) { m_client->InvalidateRgn(region, erase); }
  // Paints what is invalid now, into the surface and onto the screen.
  void UpdateWindow() { m_client->UpdateWindow(); }

  // Mouse capture of the client area; at most one view holds it.
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const { return m_client->HasCapture(); }
  // The view that holds the mouse capture, or nullptr.
  static ViewPane* GetCapture();

  // ---- SurfaceOwner --------------------------------------------------------------
  void OnPaint(CDC& dc, const CRect& updateBox) override;
  // Three lines per notch, vertically, or horizontally without a vertical bar.
  void OnMouseWheel(UINT flags, int delta, CPoint point) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places the client area and shows the bars the total size needs, then
  // sets their ranges and pages.
  void LayoutBars();
  void OnScrolled();

  SurfaceWidget* m_client = nullptr;
  QScrollBar* m_hBar = nullptr;
  QScrollBar* m_vBar = nullptr;
  CSize m_totalSize{0, 0};
  bool m_inLayout = false;
};
