// The add-noise dialog: the noise colour (stored as "color" / "Noise"), a
// grid or random distribution, the dot size (1 .. 10) and the coarseness
// (10 .. 10000) in edits with spin buttons, and a preview of the dots over
// a region, recomputed by the update button or a distribution button. The
// caller runs DoModal and reads m_rgbNoise, m_nSize, m_nCoarseness and
// m_nDistribution after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CAddNoiseDlg : public CEffectPreviewDlg {
 public:
  explicit CAddNoiseDlg(QWidget* parent = nullptr);

  COLORREF m_crNoise = 0xFFFFFF;    // 0x00BBGGRR
  BYTE m_rgbNoise[3] = {255, 255, 255};  // red, green, blue
  int m_nSize = 1;                   // edit 1055
  int m_nCoarseness = 10;            // edit 1056
  int m_nDistribution = -1;          // radio group 1059: 0 均等 (grid), 1 ランダム (random)

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPaint() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;

 private:
  void SetColour(COLORREF colour);
  void OnChooseColour();
};
