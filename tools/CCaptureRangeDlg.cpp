/*
 * Keeps a movable panel and the main view in step using only WM_CAPTURE_* messages. The two
 * buttons, Escape, and every move or resize of the panel each send one message. The view can then
 * read the panel's rectangle back through GetWindowRect. Create makes the window and then places
 * it where the template's rectangle says.
 */
#include "tools/CCaptureRangeDlg.h"

#include <QWindow>

#include "res/CaptureResources.h"
#include "views/CSorrelinView.h"

CCaptureRangeDlg::CCaptureRangeDlg(CSorrelinView* view) : CDialog(res::kCaptureRangeTemplate), m_pView(view) {
  OnClicked(res::IDC_TEST_SHOT, [this] { OnTestShot(); });
  OnClicked(res::IDC_SET_RANGE, [this] { OnSetRange(); });
}

bool CCaptureRangeDlg::Create() {
  if (!CDialog::Create(nullptr)) return false;
  // The window exists only after CDialog::Create, so it can be placed only now.
  move(Template().rect.x, Template().rect.y);
  return true;
}

CRect CCaptureRangeDlg::GetWindowRect() const {
  // frameGeometry includes the frame, so the title bar and border count. Right and bottom are the
  // far edges: x 10 and width 200 give left 10, right 210.
  const QRect r = frameGeometry();
  return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

void CCaptureRangeDlg::OnTestShot() {
  if (m_pView) m_pView->SendMessage(WM_CAPTURE_TESTSHOT);
}

void CCaptureRangeDlg::OnSetRange() {
  if (m_pView) m_pView->SendMessage(WM_CAPTURE_SETRANGE);
}

void CCaptureRangeDlg::OnCancel() {
  // The view hears of the cancel before the base class hides the panel.
  if (m_pView) m_pView->SendMessage(WM_CAPTURE_RANGECANCEL);
  CDialog::OnCancel();
}

void CCaptureRangeDlg::OnLButtonDown(UINT, CPoint) {
  // The whole panel is a handle: the window system moves it as it would by
  // its caption.
  if (QWindow* window = windowHandle()) window->startSystemMove();
}

// Each move, however small, sends a message, so the view can follow the rectangle while the panel
// is dragged; a resize does the same.
void CCaptureRangeDlg::moveEvent(QMoveEvent* event) {
  CDialog::moveEvent(event);
  if (m_pView) m_pView->SendMessage(WM_CAPTURE_RANGEMOVED);
}

void CCaptureRangeDlg::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  if (m_pView) m_pView->SendMessage(WM_CAPTURE_RANGEMOVED);
}
