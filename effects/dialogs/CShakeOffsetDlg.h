// The shake offset dialog: the horizontal and vertical displacement of the
// shake effect, each up to half the image's size either way, starting at a
// tenth of it. No preview. The caller runs DoModal and reads m_nOffsetX
// and m_nOffsetY after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CShakeOffsetDlg : public CEffectPreviewDlg {
 public:
  explicit CShakeOffsetDlg(QWidget* parent = nullptr);

  int m_nOffsetX = 0;  // slider 1066, towards "左" negative
  int m_nOffsetY = 0;  // slider 1067, towards "上" negative

 protected:
  void InitSliders() override;
};
