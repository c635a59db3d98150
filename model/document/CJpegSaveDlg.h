// The JPEG options of the image and mask saves: quality on a slider from
// high compression (0) to high quality (100), opening at 75, its value shown
// beside it, and progressive scans.
#pragma once

#include "platform/qt/CDialog.h"

extern const res::DialogTemplate kJpegSaveTemplate;

class CJpegSaveDlg : public CDialog {
 public:
  explicit CJpegSaveDlg(QWidget* parent = nullptr);

  int m_nQuality = 0;
  int m_bProgressive = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Shows the slider's position in the read-only box beside it.
  void OnSliderCustomDraw();
};
