#include "effects/dialogs/CJapanesePaperDlg.h"

#include <algorithm>

#include "effects/previews/PaintingPreviews.h"
#include "model/image/CQvImage.h"
#include "res/effects/JapanesePaperTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{1, 7, 3}, {0, 48, 24}}, {},
     [](const preview::Region& r, const SliderPositions& p) {
       return preview::JapanesePaper(r, p[0], p[1], std::max(p[2], 1));
     }},
};

}  // namespace

CJapanesePaperDlg::CJapanesePaperDlg(QWidget* parent) : CEffectPreviewDlg(kJapanesePaperTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius,
              .release = ReleaseAction::Own, .onRelease = [this] { OnRadiusReleased(); }});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nBrightness});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nRoughness});
  SetModes(kModes);
}

// The roughness runs from 2 to a tenth of the larger side and starts at a
// hundredth; a picture whose larger side is under 20 pixels would give a
// range that ends below its start, so it keeps 2 .. 2.
void CJapanesePaperDlg::InitSliders() {
  CEffectPreviewDlg::InitSliders();
  const CQvImage* image = Image();
  const int larger = image ? std::max(image->width, image->height) : 0;
  SetTrackbarRange(IDC_SLIDER3, 2, std::max(larger / 10, 2));
  SetTrackbarPos(IDC_SLIDER3, larger / 100);
}

void CJapanesePaperDlg::OnRadiusReleased() {
  InvalidatePreview();
  const int side = 2 * GetTrackbarPos(IDC_SLIDER1) + 1;
  SetTrackbarRange(IDC_SLIDER2, 0, side * side - 1, true);
  SetTrackbarPos(IDC_SLIDER2, side * side / 2);
}
