// The modeless processing dialog (template 210, "処理中") shown while a long
// operation of the cut-out workflow runs. Its one visible button, 中止, asks
// the main view to stop the operation: the view clears the document's
// processing flag and hides the dialog, and the running loop stops at its
// next test of the flag. Escape and the close box do the same; Enter does
// nothing, since OK is hidden.
#pragma once

#include "platform/qt/CDialog.h"

class CSorrelinView;

class CProcessingDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CProcessingDlg(CSorrelinView* view);

  // Handler of 中止: sends WM_ABORT_PROCESSING to the owner view at once.
  void OnAbort();

  CSorrelinView* m_pView;

 protected:
  void OnOK() override {}
  void OnCancel() override { OnAbort(); }
};
