/*
 * Builds the painting dialog with one kAnyMode row; the radius slider's change handler keeps the
 * rank slider's range equal to the window's pixel count.
 */
#include "effects/dialogs/CPaintingDlg.h"

#include "effects/previews/PaintingPreviews.h"
#include "res/effects/PaintingTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{1, 7, 3}, {0, 48, 24}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::Painting(r, p[0], p[1]); }},
};

}  // namespace

CPaintingDlg::CPaintingDlg(QWidget* parent) : CEffectPreviewDlg(kPaintingTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius, .onChange = [this] {
                // Radius 1 gives a 3 x 3 window, range 0 .. 8 and position 4; radius 7 gives range
                // 0 .. 224 at 112.
                const int side = 2 * GetTrackbarPos(IDC_SLIDER1) + 1;
                SetTrackbarRange(IDC_SLIDER2, 0, side * side - 1, true);
                SetTrackbarPos(IDC_SLIDER2, side * side / 2);
              }});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nBrightness});
  SetModes(kModes);
}
