// The level correction dialog: the image's histogram, the input range on a
// minimum and a maximum slider, the channel (all three, red, green or blue)
// and a preview of the stretched levels. The histogram is counted once when
// the dialog opens; moving the sliders moves only the plot's two dotted
// markers. The caller runs DoModal and reads m_nMin, m_nMax and m_nChannel
// after IDOK.
#pragma once

#include <memory>

#include "effects/dialogs/CEffectPreviewDlg.h"

class CHistogramDlg : public CEffectPreviewDlg {
 public:
  explicit CHistogramDlg(QWidget* parent = nullptr);

  int m_nMin = 0;       // slider 1066: the input level mapped to 0
  int m_nMax = 0;       // slider 1067: the input level mapped to 255
  int m_nChannel = -1;  // radio group 1059: 0 RGB, 1 R, 2 G, 3 B

  std::unique_ptr<int[]> m_pRedCounts;
  std::unique_ptr<int[]> m_pGreenCounts;
  std::unique_ptr<int[]> m_pBlueCounts;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPaint() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;

 private:
  void DrawPlot();
};
