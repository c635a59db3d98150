// The cylinder dialog (円筒): tile width and length, light, shade (tenths per
// pixel of distance from the tile's middle), the feed direction (横送り
// m_nFeed 0, 縦送り 1), the feed fraction (one over 1 .. 10) and the
// direction of the roundness (縦 m_nRoundDir 0, 横 1), previewed on a
// region of the image. The caller runs DoModal and reads the seven members
// after IDOK. Every option button repaints the preview the same way.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CCylinderDlg : public CEffectPreviewDlg {
 public:
  explicit CCylinderDlg(QWidget* parent = nullptr);

  int m_nFeed = -1;      // radio group 1059: 0 横送り, 1 縦送り
  int m_nRoundDir = -1;  // radio group 1072: 0 縦, 1 横
  int m_nWidth = 0;      // slider 1066, 1 .. 300
  int m_nLength = 0;     // slider 1067, 1 .. 300
  int m_nLight = 0;      // slider 1068, 0 .. 255
  int m_nShade = 0;      // slider 1069, 0 .. 255
  int m_nFeedStep = 0;   // slider 1070, 1 .. 10

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
