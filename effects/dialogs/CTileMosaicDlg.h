// The regular tile mosaic dialog: the side length of the tiles of 正三角形
// (m_mode 0), ひし形 (1) or 正六角形 (2), previewed on a region of the
// image. The caller sets m_mode, runs DoModal and reads m_nSide after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CTileMosaicDlg : public CEffectPreviewDlg {
 public:
  explicit CTileMosaicDlg(QWidget* parent = nullptr);

  int m_nSide = 0;  // slider 1066, 5 .. 100
};
