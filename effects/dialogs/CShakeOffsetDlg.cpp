#include "effects/dialogs/CShakeOffsetDlg.h"

#include "model/image/CQvImage.h"
#include "res/effects/ShakeOffsetTemplate.h"

using namespace res::effects;

CShakeOffsetDlg::CShakeOffsetDlg(QWidget* parent) : CEffectPreviewDlg(kShakeOffsetTemplate, parent) {
  SetMousePolicy(MousePolicy::None);
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nOffsetX, .release = ReleaseAction::None});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nOffsetY, .release = ReleaseAction::None});
}

// The ranges follow the image: half its width and height either way, the
// start a tenth of them (integer divisions).
void CShakeOffsetDlg::InitSliders() {
  const CQvImage* image = Image();
  const int w = image ? image->width : 0;
  const int h = image ? image->height : 0;
  SetTrackbarRange(IDC_SLIDER1, -w / 2, w / 2, false);
  SetTrackbarRange(IDC_SLIDER2, -h / 2, h / 2, false);
  SetTrackbarPos(IDC_SLIDER1, w / 10);
  SetTrackbarPos(IDC_SLIDER2, h / 10);
}
