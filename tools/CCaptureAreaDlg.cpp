#include "tools/CCaptureAreaDlg.h"

#include <QWindow>

#include "model/document/CSorrelinDoc.h"
#include "platform/ui/Host.h"
#include "res/CompositionResources.h"
#include "views/CSorrelinView.h"

CCaptureAreaDlg::CCaptureAreaDlg(QWidget* parent)
    : CDialog(res::compose::kCaptureAreaTemplate, nullptr), m_pParent(parent) {
  OnClicked(res::compose::IDC_AREA_TEST_SHOT, [this] { OnTestShot(); });
  // コマドリスタート has no handler: its click does nothing.
}

CCaptureAreaDlg::~CCaptureAreaDlg() {
  // The owner deletes its windows with it; the document must not keep a
  // pointer to a window that is gone.
  if (g_pDoc && g_pDoc->m_pComposeWnd == this) g_pDoc->m_pComposeWnd = nullptr;
}

bool CCaptureAreaDlg::Create() { return CDialog::Create(m_pParent); }

BOOL CCaptureAreaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A window of its own above the owner and every other window, without a
  // caption; it keeps its place and size.
  const QPoint place = pos();
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
  move(place);
  return TRUE;
}

CRect CCaptureAreaDlg::GetWindowRect() const {
  const QRect r = frameGeometry();
  return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

bool CCaptureAreaDlg::Blocked() {
  if (!ui::host().IsFrameEnabled()) return true;
  if (g_pDoc && g_pDoc->m_bBusy) return true;
  return g_pMainView && g_pMainView->IsCaptureBlocked();
}

void CCaptureAreaDlg::StoreCaptureRect() const {
  if (g_pMainView) g_pMainView->m_rcCapture = GetWindowRect();
}

void CCaptureAreaDlg::OnLButtonDown(UINT, CPoint) {
  // The whole window is a handle: the window system moves it as it would by
  // its caption.
  if (QWindow* window = windowHandle()) window->startSystemMove();
}

void CCaptureAreaDlg::OnLButtonUp(UINT, CPoint) { StoreCaptureRect(); }

void CCaptureAreaDlg::OnTestShot() {
  if (Blocked() || !g_pMainView) return;
  // The window system moves the window itself, and the release that ends a
  // move does not come back to it: the rectangle is taken where the window
  // stands now, so the shot shows what lies under it.
  StoreCaptureRect();
  ShowWindow(SW_HIDE);
  CSorrelinView::FlushWindowSystem();
  g_pMainView->GrabScreenRect();
  ShowWindow(SW_SHOW);
}

void CCaptureAreaDlg::OnOK() {
  if (Blocked()) return;
  StoreCaptureRect();
  if (g_pDoc && g_pDoc->m_bComposeMode && g_pDoc->m_pComposeWnd == this) g_pDoc->EndComposeMode();
  DestroyWindow();
}

void CCaptureAreaDlg::OnCancel() {
  if (Blocked()) return;
  if (g_pDoc) g_pDoc->EndComposeMode();
  DestroyWindow();
}
