/*
 * Builds the mosaic dialog from a mode table in which each row gives five slider setups, the
 * controls it hides and a preview; the region mosaics start their tile and gap or bevel sliders
 * from the profile, while the kAnyMode row keeps fixed ranges and previews nothing. The
 * constructor binds five sliders, makes both feed radios redraw the preview and checks the first
 * of them on opening.
 */
#include "effects/dialogs/CMosaicDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/MosaicTemplate.h"

using namespace res::effects;

namespace {

// Position 4 shows "4分の１".
std::string FormatFraction(int position) { return std::to_string(position) + "分の１"; }

template <int kMode>
preview::Region MosaicPreview(const preview::Region& r, const SliderPositions& p) {
  // The fifth slider, the feed, is not passed to the preview.
  return preview::Mosaic(r, kMode, p[0], p[1], p[2], p[3]);
}

constexpr const char* kSection = "mosaic";
const SliderSetup kTileWidth{2, 100, 10, nullptr, kSection, "tile_width"};
const SliderSetup kTileLength{2, 100, 10, nullptr, kSection, "tile_length"};
// The sliders modes 1 and 2 neither use nor show keep a fresh slider's state.
const SliderSetup kUnused{0, 100, 0};
const SliderSetup kFeed{1, 10, 1};
const SliderSetup kBevel{1, 20, 4, "高さ", kSection, "tile_depth"};
const SliderSetup kShade{1, 100, 25, "濃淡", kSection, "tile_noutan"};
// These controls are hidden by modes 1 and 2, which have no gaps and no bevel.
const std::vector<int> kGapControls{IDC_SLIDER3, IDC_SLIDER4, IDC_MOSAIC_GAP_X_LABEL, IDC_MOSAIC_GAP_Y_LABEL,
                                    IDC_VALUE3,  IDC_VALUE4};

// Modes are numbered from 1; a mode outside 1 .. 5 falls to the kAnyMode row.
const EffectMode kModes[] = {
    {1, "ノーマルモザイク", {kTileWidth, kTileLength, kUnused, kUnused, kFeed}, kGapControls, &MosaicPreview<1>},
    {2, "横ずらしモザイク", {kTileWidth, kTileLength, kUnused, kUnused, kFeed}, kGapControls, &MosaicPreview<2>},
    {3,
     "見えそうで見えないモザイク",
     {kTileWidth, kTileLength, {0, 50, 4, "横の隙間", kSection, "zurashi_width"},
      {0, 50, 4, "縦の隙間", kSection, "zurashi_length"}, kFeed},
     {},
     &MosaicPreview<3>},
    {4, "板チョコモザイク", {kTileWidth, kTileLength, kBevel, kShade, kFeed}, {}, &MosaicPreview<4>},
    {5, "レンガモザイク", {kTileWidth, kTileLength, kBevel, kShade, kFeed}, {}, &MosaicPreview<5>},
    // The chocolate-bar filter: the template's caption and labels, no preview.
    {kAnyMode, nullptr, {{3, 300, 50}, {3, 300, 40}, {0, 20, 10, "横の隙間"}, {-255, 255, 50, "縦の隙間"}, kFeed},
     {}, nullptr},
};

}  // namespace

CMosaicDlg::CMosaicDlg(QWidget* parent) : CEffectPreviewDlg(kMosaicTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nTileWidth});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nTileLength});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nGapX, .label = IDC_MOSAIC_GAP_X_LABEL});
  BindSlider({.slider = IDC_SLIDER4, .valueBox = IDC_VALUE4, .member = &m_nGapY, .label = IDC_MOSAIC_GAP_Y_LABEL});
  BindSlider({.slider = IDC_SLIDER5, .valueBox = IDC_VALUE5, .member = &m_nShift, .format = FormatFraction});
  SetModes(kModes);
  InvalidateOn({IDC_RADIO1, IDC_RADIO2});
}

BOOL CMosaicDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // Selecting the first radio makes the exchange store m_nFeed as 0.
  CheckRadioButton(IDC_RADIO1, IDC_RADIO2, IDC_RADIO1);
  return TRUE;
}

void CMosaicDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO1, m_nFeed);
}
