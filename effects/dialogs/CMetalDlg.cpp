/*
 * Builds the metal dialog from a three-row mode table and binds its single gloss slider, whose box
 * shows the position less 10; the metal step itself is a static function that takes the depth
 * directly.
 */
#include "effects/dialogs/CMetalDlg.h"

#include "effects/previews/MetalPreviews.h"
#include "res/effects/MetalTemplate.h"

using namespace res::effects;

namespace {

std::string LessTen(int position) { return std::to_string(position - 10); }

template <bool kGrey>
preview::Region Metal(const preview::Region& r, const SliderPositions& p) {
  // Gloss 10 gives depth 70, and gloss 70 gives depth 10.
  return CMetalDlg::PreviewMetal(r, 80 - p[0], kGrey);
}

const EffectMode kModes[] = {
    {0, "金属（カラー）", {{10, 70, 10}}, {}, &Metal<false>},
    {1, "金属（グレー）", {{10, 70, 10}}, {}, &Metal<true>},
    // Another mode keeps the template's caption and previews in colour.
    {kAnyMode, nullptr, {{10, 70, 10}}, {}, &Metal<false>},
};

}  // namespace

CMetalDlg::CMetalDlg(QWidget* parent) : CEffectPreviewDlg(kMetalTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nGloss, .format = LessTen});
  SetModes(kModes);
}

// Forwards to preview::Metal unchanged, so a caller outside the dialog gets exactly the preview's
// curve.
preview::Region CMetalDlg::PreviewMetal(const preview::Region& source, int depth, bool grey) {
  return preview::Metal(source, depth, grey);
}
