/*
 * Builds the pyramid dialog with one kAnyMode row and no mode-specific preview; each block
 * slider's change handler re-ranges its centre slider, and ComputePreview scales the block sizes
 * to pixels.
 */
#include "effects/dialogs/CPyramidDlg.h"

#include "effects/previews/GlassPreviews.h"
#include "res/effects/PyramidTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{1, 50, 10}, {1, 50, 10}, {10, 30, 20}, {10, 30, 20}}, {}, nullptr},
};

}  // namespace

CPyramidDlg::CPyramidDlg(QWidget* parent) : CEffectPreviewDlg(kPyramidTemplate, parent) {
  // Returns a handler bound to one block and centre pair: block 10 gives the centre range 10 ..
  // 30, and block 50 gives 50 .. 150.
  const auto follow = [this](int block, int centre) {
    return [this, block, centre] {
      const int size = GetTrackbarPos(block);
      SetTrackbarRange(centre, size, 3 * size, true);
    };
  };
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nBlockWidth,
              .onChange = follow(IDC_SLIDER1, IDC_SLIDER3)});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nBlockLength,
              .onChange = follow(IDC_SLIDER2, IDC_SLIDER4)});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nCenterX});
  BindSlider({.slider = IDC_SLIDER4, .valueBox = IDC_VALUE4, .member = &m_nCenterY});
  SetModes(kModes);
}

preview::Region CPyramidDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const SliderPositions p = ReadSliders();
  EnableControls(FALSE);
  // Block 10 is a 40-pixel diamond; the centres are passed unscaled.
  preview::Region out = preview::Pyramid(source, 4 * p[0], 4 * p[1], p[2], p[3]);
  EnableControls(TRUE);
  return out;
}
