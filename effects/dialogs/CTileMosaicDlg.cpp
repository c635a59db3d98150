/*
 * Binds one side-length slider and lists three tile shapes, each previewed through TileMosaic with
 * its shape number and the slider's position.
 */
#include "effects/dialogs/CTileMosaicDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/TileMosaicTemplate.h"

using namespace res::effects;

namespace {

template <int kMode>
preview::Region TilePreview(const preview::Region& r, const SliderPositions& p) {
  // The template fixes the shape number, so each table row holds a plain function pointer.
  return preview::TileMosaic(r, kMode, p[0]);
}

const std::vector<SliderSetup> kSide{{5, 100, 20}};

// The kAnyMode row gives the side slider with no caption and no preview.
const EffectMode kModes[] = {
    {0, "正三角形", kSide, {}, &TilePreview<0>},
    {1, "ひし形", kSide, {}, &TilePreview<1>},
    {2, "正六角形", kSide, {}, &TilePreview<2>},
    {kAnyMode, nullptr, kSide, {}, nullptr},
};

}  // namespace

CTileMosaicDlg::CTileMosaicDlg(QWidget* parent) : CEffectPreviewDlg(kTileMosaicTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nSide});
  SetModes(kModes);
}
