// The beads dialog (ビーズ): radius, light, shade (tenths per pixel of
// distance) and squareness, and the overlap シングル (m_nType 0) or ダブル
// (1), previewed on a region of the image. The caller runs DoModal and reads
// the five members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CBeadsDlg : public CEffectPreviewDlg {
 public:
  explicit CBeadsDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;      // slider 1066, 3 .. 100
  int m_nLight = 0;       // slider 1067, 0 .. 255
  int m_nShade = 0;       // slider 1068, 0 .. 255
  int m_nSquareness = 0;  // slider 1069, 0 .. 50
  int m_nType = -1;       // radio group 1059: 0 シングル, 1 ダブル

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
