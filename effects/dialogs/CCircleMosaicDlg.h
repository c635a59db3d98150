// The circular mosaic dialog (円形): radius and squareness, previewed on a
// region of the image. The caller runs DoModal and reads m_nRadius and
// m_nSquareness after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CCircleMosaicDlg : public CEffectPreviewDlg {
 public:
  explicit CCircleMosaicDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;      // slider 1066, 3 .. 100
  int m_nSquareness = 0;  // slider 1067, 0 .. 50
};
