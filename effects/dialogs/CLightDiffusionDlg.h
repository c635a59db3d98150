// The base of the four light-diffusion dialogs (cloud, line, cross, snow):
// slow dialogs of the preview pattern whose sliders are the radius (1 ..
// 150, 20), zero to three angles (-90 .. 90 degrees, shown with "°") and
// the threshold (0 .. 255, 255). The preview glows only while the preview
// box is ticked, stepping the progress bar once per row. The caller runs
// DoModal and reads the members after IDOK; the dialogs have no mode.
#pragma once

#include <initializer_list>
#include <vector>

#include "effects/dialogs/CEffectPreviewDlg.h"

class CLightDiffusionDlg : public CEffectPreviewDlg {
 protected:
  // angles: each angle slider's member and start, 1067 upwards; the
  // threshold slider follows them. disc: the cloud's whole disc, else the
  // lines of the angles.
  struct Angle {
    int* member;
    int start;
  };
  CLightDiffusionDlg(const res::DialogTemplate& tpl, int* radius, std::initializer_list<Angle> angles,
                     int* threshold, bool disc, QWidget* parent);

  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;

 private:
  size_t angleCount_;
  bool disc_;
  EffectMode mode_[1];
};
