// The enhancement dialog: two values for focus correction (m_mode 4), the
// flowing blur (5), detail (6), skin (7) and illustration smoothing (8) and
// noise removal (9), with caption, slider captions, ranges and value texts
// set per mode, previewed on a region. The caller sets m_mode, runs DoModal
// and reads m_nValue1, m_nValue2, m_fAmount, m_strValue1 and m_strValue2
// after IDOK.
//
// m_fAmount (slider 1067 x 0.1) and the value texts follow the sliders
// however they move, by mouse, keyboard or code, so the focus and detail
// previews and the commands use the amount the slider shows.
#pragma once

#include <string>

#include "effects/dialogs/CEffectPreviewDlg.h"

class CEnhanceDlg : public CEffectPreviewDlg {
 public:
  explicit CEnhanceDlg(QWidget* parent = nullptr);

  std::string m_strValue1;  // the text value box 1055 shows for slider 1066 (not kept in mode 5)
  std::string m_strValue2;  // the text value box 1056 shows for slider 1067
  int m_nValue1 = 0;        // slider 1066
  int m_nValue2 = 0;        // slider 1067
  float m_fAmount = 0.0f;   // slider 1067 x 0.1

 protected:
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
  void OnValueShown(size_t index, const std::string& text) override;
};
