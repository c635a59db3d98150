// The crystal dialog (結晶): radius, light, shade (tenths per pixel of
// distance from the centre) and the type 上向き (m_nType 0) or 下向き (1),
// previewed on a region of the image as the result will look. The caller
// runs DoModal and reads the four members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CCrystalDlg : public CEffectPreviewDlg {
 public:
  explicit CCrystalDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;  // slider 1066, 3 .. 100
  int m_nLight = 0;   // slider 1067, 0 .. 255
  int m_nShade = 0;   // slider 1068, 0 .. 255
  int m_nType = -1;   // radio group 1060: 0 上向き, 1 下向き

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
