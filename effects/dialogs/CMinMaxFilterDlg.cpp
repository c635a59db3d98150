/*
 * Builds the brightness maximum and minimum dialog: one radius slider, nine shape radio buttons
 * that each redraw the preview, and a preview that reads the checked shape and the slider live and
 * asks for the maximum in mode 0.
 */
#include "effects/dialogs/CMinMaxFilterDlg.h"

#include "effects/previews/RankPreviews.h"
#include "res/effects/MinMaxFilterTemplate.h"

using namespace res::effects;

namespace {

constexpr SliderSetup kRadius = {1, 20, 10};

const EffectMode kMinMaxModes[] = {
    {0, "明るさの最大値", {kRadius}},
    {1, "明るさの最小値", {kRadius}},
    {kAnyMode, nullptr, {kRadius}},
};

}  // namespace

CMinMaxFilterDlg::CMinMaxFilterDlg(QWidget* parent) : CEffectPreviewDlg(kMinMaxFilterTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius});
  SetModes(kMinMaxModes);
  for (int id : kMinMaxShapeIds) InvalidateOn({id});
}

BOOL CMinMaxFilterDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // The shape is checked after the base initialisation, so the first shape is selected on opening
  // and the exchange reads index 0 unless the user picks another.
  CheckDlgButton(kMinMaxShapeIds[0], 1);
  return TRUE;
}

void CMinMaxFilterDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, kMinMaxShapeIds[0], m_nShape);
}

// The first checked shape in the order of the group; the maximum in mode 0,
// the minimum otherwise.
preview::Region CMinMaxFilterDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  // The shape stays -1 when no shape is checked.
  int shape = -1;
  for (int i = 0; i < 9 && shape < 0; ++i)
    if (IsDlgButtonChecked(kMinMaxShapeIds[i])) shape = i;
  return preview::BrightnessExtremes(source, GetTrackbarPos(IDC_SLIDER1), shape, m_mode == 0);
}
