#include "effects/dialogs/CCustomFilterDlg.h"

#include "effects/previews/KernelPreviews.h"
#include "res/effects/CustomFilterTemplate.h"

using namespace res::effects;

CCustomFilterDlg::CCustomFilterDlg(QWidget* parent) : CEffectPreviewDlg(kCustomFilterTemplate, parent) {
  m_nKernel[60] = 1;
  SetPictureIds(IDC_CUSTOM_THUMBNAIL, IDC_CUSTOM_PREVIEW);
  for (int id : kCustomCellIds) InvalidateOn({id});
  InvalidateOn({IDC_CUSTOM_WEIGHT, IDC_PREVIEW_CHECK});
  OnClicked(IDC_CUSTOM_RESET, [this] { OnResetKernel(); });
}

BOOL CCustomFilterDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckDlgButton(IDC_PREVIEW_CHECK, 1);
  return TRUE;
}

// The weight, then every cell read as a number, then every cell's range in
// grid order; a refused range puts the focus on its own cell.
void CCustomFilterDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_CUSTOM_WEIGHT, m_nWeight);
  DDV_MinMaxInt(pDX, m_nWeight, 1, 3200);
  for (int i = 0; i < 121; ++i) DDX_Text(pDX, kCustomCellIds[i], m_nKernel[i]);
  for (int i = 0; i < 121 && !pDX->m_bFailed; ++i) {
    pDX->m_idLastControl = kCustomCellIds[i];
    DDV_MinMaxInt(pDX, m_nKernel[i], -255, 255);
  }
}

// Every cell "0", the centre "1", the weight "1"; each change of text
// reaches the preview. The members change only on OK.
void CCustomFilterDlg::OnResetKernel() {
  for (int id : kCustomCellIds) SetDlgItemText(id, "0");
  SetDlgItemText(kCustomCellIds[60], "1");
  SetDlgItemText(IDC_CUSTOM_WEIGHT, "1");
}

preview::Region CCustomFilterDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  if (!IsDlgButtonChecked(IDC_PREVIEW_CHECK)) return source;
  int cells[121];
  for (int i = 0; i < 121; ++i) cells[i] = preview::KernelCellValue(GetDlgItemText(kCustomCellIds[i]));
  const std::optional<int> weight = preview::ParseLeadingInteger(GetDlgItemText(IDC_CUSTOM_WEIGHT));
  // The bar is never shown here; it is stepped all the same.
  SetProgressRange(IDC_PROGRESS, 0, source.height);
  SetProgressPos(IDC_PROGRESS, 0);
  ProgressBarRows rows(*this);
  preview::Region shown = preview::CustomFilter(source, cells, weight, &rows);
  SetProgressPos(IDC_PROGRESS, source.height);
  return shown;
}
