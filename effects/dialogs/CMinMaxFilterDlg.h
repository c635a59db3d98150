// The brightness maximum (m_mode 0) and minimum (1) dialog: the radius and
// one of nine neighbourhood shapes, previewed on a region. The caller sets
// m_mode, runs DoModal and reads m_nRadius and m_nShape after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CMinMaxFilterDlg : public CEffectPreviewDlg {
 public:
  explicit CMinMaxFilterDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;  // slider 1066, 1 .. 20
  int m_nShape = -1;  // radio group 1059: 円形, 矩形, ひし形, 水平, 垂直, 右斜め, 左斜め, 十字, 斜め十時

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
