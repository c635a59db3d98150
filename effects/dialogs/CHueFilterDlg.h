// The single-hue filter dialog (カラーフィルタ（単一色相）): one hue,
// previewed on the whole picture scaled to fit its frame. The caller runs
// DoModal and reads m_nHue after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CHueFilterDlg : public CEffectPreviewDlg {
 public:
  explicit CHueFilterDlg(QWidget* parent = nullptr);

  int m_nHue = 0;  // slider 1066, -180 .. 180 degrees

 protected:
  BOOL OnInitDialog() override;
};
