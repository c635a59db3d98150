/*
 * Three merge-mode radio buttons, preset to the first. The exchange stores the checked button's
 * index in m_nMergeMode.
 */
#include "tools/COpenMaskDlg.h"

#include "res/CompositionResources.h"

using namespace res::compose;

COpenMaskDlg::COpenMaskDlg(QWidget* parent) : CDialog(kOpenMaskTemplate, parent) {}

BOOL COpenMaskDlg::OnInitDialog() {
  CDialog::OnInitDialog();  // -1 into the group: none checked
  CheckRadioButton(IDC_MERGE_NEW, IDC_MERGE_DARKER, IDC_MERGE_NEW);
  return TRUE;
}

void COpenMaskDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_MERGE_NEW, m_nMergeMode); }
