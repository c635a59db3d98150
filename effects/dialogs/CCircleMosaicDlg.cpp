/*
 * Sets up the circular mosaic dialog with a radius slider (3 .. 100, start 10) and a squareness
 * slider (0 .. 50, start 0). Its single mode row passes both positions unchanged to the mosaic
 * preview.
 */
#include "effects/dialogs/CCircleMosaicDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/CircleMosaicTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{3, 100, 10}, {0, 50, 0}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::CircleMosaic(r, p[0], p[1]); }},
};

}  // namespace

CCircleMosaicDlg::CCircleMosaicDlg(QWidget* parent) : CEffectPreviewDlg(kCircleMosaicTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nSquareness});
  SetModes(kModes);
}
