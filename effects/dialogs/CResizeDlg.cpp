/*
 * Drives the resize dialog: SizeEntry handles the width and height, while the dialog fills the
 * interpolation list, picks bilinear, starts with OK disabled, enables it from ApplyOkRule only in
 * mode 0, and shows advice on request.
 */
#include "effects/dialogs/CResizeDlg.h"

#include "platform/ui/Host.h"
#include "res/effects/ResizeTemplate.h"

using namespace res::effects;

CResizeDlg::CResizeDlg(QWidget* parent) : CDialog(kResizeTemplate, parent), SizeEntry(static_cast<CDialog&>(*this)) {
  OnClicked(IDC_ADVICE, [this] { OnAdvice(); });
}

BOOL CResizeDlg::OnInitDialog() {
  // The list's items come with the template, before the exchange sets its index.
  ResetContent(IDC_INTERPOLATION);
  AddString(IDC_INTERPOLATION, kNearestNeighbour);
  AddString(IDC_INTERPOLATION, kBilinear);
  CDialog::OnInitDialog();
  if (m_mode == 0) SetWindowText("拡大・縮小");
  // Bilinear is selected after the base initialisation, overriding the index the exchange set.
  SetCurSel(IDC_INTERPOLATION, 1);
  LinkKeepAspect();
  EnableDlgItem(ui::IDOK, false);
  m_bCoupling = 0;
  return TRUE;
}

void CResizeDlg::DoDataExchange(CDataExchange* pDX) {
  ExchangeSizes(pDX);
  // A failed size exchange leaves the interpolation untouched.
  if (pDX->m_bFailed) return;
  if (pDX->m_bSaveAndValidate) m_nInterpolation = GetCurSel(IDC_INTERPOLATION);
  else SetCurSel(IDC_INTERPOLATION, m_nInterpolation);
}

void CResizeDlg::ApplyOkRule() {
  if (m_mode == 0) EnableDlgItem(ui::IDOK, true);
}

void CResizeDlg::OnAdvice() { ui::host().MessageBox(kResizeAdvice, ui::MB_OK); }
