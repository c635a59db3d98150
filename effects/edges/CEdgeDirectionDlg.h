// What the outline and sketch dialogs share: the direction group (eight
// buttons and a hidden centre, numbered 0 .. 8 in template order; 左上
// checked when the dialog opens; a click recomputes the preview) and the
// detection sensitivity (slider 1066) and strength (slider 1067) sliders,
// whose release of the sensitivity slider re-ranges the strength to 1 .. the
// sensitivity. A keyboard change of the sensitivity does not, so a strength
// above it can reach the caller, which then has no kernel to apply.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CEdgeDirectionDlg : public CEffectPreviewDlg {
 public:
  int m_nDirection = -1;   // kernels::EdgeDirection of the checked button
  int m_nSensitivity = 0;  // slider 1066, the kernel's level
  int m_nStrength = 0;     // slider 1067

 protected:
  // Binds the two sliders first (value boxes 1055 and strengthBox; labels
  // as given, 0 for none) and the direction buttons.
  CEdgeDirectionDlg(const res::DialogTemplate& tpl, int strengthBox, int sensitivityLabel, int strengthLabel,
                    QWidget* parent);

  // The index of the first checked direction button, -1 when none is.
  int CheckedDirection() const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
