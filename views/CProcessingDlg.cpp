/*
 * Wires the abort button to OnAbort, which sends WM_ABORT_PROCESSING synchronously to the owning
 * view, if there is one.
 */
#include "views/CProcessingDlg.h"

#include "res/DocumentResources.h"
#include "views/CSorrelinView.h"

CProcessingDlg::CProcessingDlg(CSorrelinView* view)
    : CDialog(res::kProcessingTemplate, view), m_pView(view) {
  OnClicked(res::IDC_ABORT_PROCESSING, [this] { OnAbort(); });
}

void CProcessingDlg::OnAbort() {
  if (m_pView) m_pView->SendMessage(WM_ABORT_PROCESSING, 0, 0);
}
