/*
 * Builds the liquid dialog from a table of three modes, each giving a caption, two slider setups
 * and a preview that receives the live slider positions; the constructor binds both sliders to
 * their members and labels and passes the table to the base dialog.
 */
#include "effects/dialogs/CLiquidDlg.h"

#include "effects/previews/MetalPreviews.h"
#include "res/effects/LiquidTemplate.h"

using namespace res::effects;

namespace {

// Value box text: gloss 10 shows 0, and the illustration's weight 31 shows 1.
std::string LessTen(int position) { return std::to_string(position - 10); }
std::string LessThirty(int position) { return std::to_string(position - 30); }

template <bool kGrey>
preview::Region Molten(const preview::Region& r, const SliderPositions& p) {
  // Gloss 10 gives depth 70, and gloss 70 gives depth 10.
  return preview::MoltenMetal(r, p[0], 80 - p[1], kGrey);
}

const EffectMode kModes[] = {
    {0, "溶けた金属（グレー）", {{1, 5, 1, "やわらかさ"}, {10, 70, 10, "光沢", nullptr, nullptr, LessTen}}, {},
     &Molten<true>},
    {1, "溶けた金属（カラー）", {{1, 5, 1, "やわらかさ"}, {10, 70, 10, "光沢", nullptr, nullptr, LessTen}}, {},
     &Molten<false>},
    {2, "イラスト",
     {{31, 150, 31, "効果", nullptr, nullptr, LessThirty}, {30, 70, 30, "光沢", nullptr, nullptr, LessThirty}},
     {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::Illustration(r, p[0], 80 - p[1]); }},
};

}  // namespace

CLiquidDlg::CLiquidDlg(QWidget* parent) : CEffectPreviewDlg(kLiquidTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nSoftness, .label = IDC_LIQUID_LABEL1});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nGloss, .label = IDC_LIQUID_LABEL2});
  SetModes(kModes);
}
