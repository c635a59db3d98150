// How an opened mask meets the current one: 新規に開く (replace), 明るい方を
// 採用 (the larger byte) or 暗い方を採用 (the smaller byte). 新規に開く is
// preset.
#pragma once

#include "platform/qt/CDialog.h"

class COpenMaskDlg : public CDialog {
  Q_OBJECT

 public:
  explicit COpenMaskDlg(QWidget* parent = nullptr);

  // After OK: 0 replace, 1 lighter, 2 darker; -1 before.
  int m_nMergeMode = -1;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
