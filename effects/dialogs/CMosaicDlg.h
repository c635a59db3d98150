// The mosaic dialog: tile sizes for the chocolate-bar filter (板チョコ, no
// mode: the template's layout, no preview) and for the region mosaics, whose
// commands set m_mode: 1 ノーマルモザイク, 2 横ずらしモザイク, 3
// 見えそうで見えないモザイク (gaps), 4 板チョコモザイク and 5 レンガモザイク
// (bevel height and shade). The modes start from the profile section
// "mosaic", which the region commands write back. The feed group (送り) is
// never shown: on OK m_nShift is 1 and m_nFeed 0.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CMosaicDlg : public CEffectPreviewDlg {
 public:
  explicit CMosaicDlg(QWidget* parent = nullptr);

  int m_nTileWidth = 0;   // slider 1066
  int m_nTileLength = 0;  // slider 1067
  int m_nGapX = 0;        // slider 1068: horizontal gap, or the bevel height
  int m_nGapY = 0;        // slider 1069: vertical gap, or the shade
  int m_nShift = 0;       // slider 1070 (hidden): the feed fraction
  int m_nFeed = -1;       // radio group 1059 (hidden): 0 横送り, 1 縦送り

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
