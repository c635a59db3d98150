// The pile dialog of the twelve pile commands (pile, random tile and
// brightness pile, each in four directions): the strand length, the
// brightness step in tenths or the band thickness, the random tiles' step,
// and the gloss choice. The command sets m_mode (0 .. 11) and after OK
// forms its call from the members (preview::PileCallFor); the preview runs
// the same call on the region.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CPileDlg : public CEffectPreviewDlg {
 public:
  explicit CPileDlg(QWidget* parent = nullptr);

  int m_nLength = 0;     // slider 1066
  int m_nThickness = 0;  // slider 1067: the step in tenths, or the random tiles' band
  int m_nContrast = 0;   // slider 1068: the random tiles' step in tenths
  int m_nGloss = -1;     // 0 "光沢あり", 1 "光沢なし"

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
