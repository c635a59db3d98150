// The shake direction dialog: one of six directions of the shake with a
// full mask, previewed on a region with the kernel the command uses. The
// region moves by clicking in the thumbnail (no drag); the progress bar
// shows the preview's rows. The caller runs DoModal and reads m_nDirection
// after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CShakeDirectionDlg : public CEffectPreviewDlg {
 public:
  explicit CShakeDirectionDlg(QWidget* parent = nullptr);

  int m_nDirection = -1;  // radio group 1059: 水平, 垂直, 右斜め, 左斜め, 縦横四方, 斜め四方

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
};
