// The metal dialog: colour (m_mode 0, "金属（カラー）") or grey (1,
// "金属（グレー）") metal with the gloss (光沢, 10 .. 70, 10, its box showing
// the position less 10), previewed on a region with the curve's depth
// 80 - gloss. The caller sets m_mode and reads m_nGloss after IDOK.
// PreviewMetal is also the sketch and ink dialog's metal step.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CMetalDlg : public CEffectPreviewDlg {
 public:
  explicit CMetalDlg(QWidget* parent = nullptr);

  int m_nGloss = 0;  // slider 1066

  // The region with every channel through the metal curve of depth d (10
  // .. 70), grey first when grey is set.
  static preview::Region PreviewMetal(const preview::Region& source, int depth, bool grey);
};
