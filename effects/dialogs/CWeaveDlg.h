// The weave dialog (縦横組織 in mode 0): radius, light, shade and one of
// twelve shading patterns, previewed on a region of the image. The caller
// sets m_mode, runs DoModal and reads m_nRadius, m_nLight, m_nShade and
// m_nPattern (the button index, 0 .. 11) after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CWeaveDlg : public CEffectPreviewDlg {
 public:
  explicit CWeaveDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;    // slider 1066, 3 .. 100
  int m_nLight = 0;     // slider 1067, 0 .. 255
  int m_nShade = 0;     // slider 1068, 0 .. 255
  int m_nPattern = -1;  // radio group 1187, 0 .. 11

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
