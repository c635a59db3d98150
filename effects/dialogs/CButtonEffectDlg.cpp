/*
 * Sets up the button relief dialog: three sliders bound to the height and the two brightnesses,
 * one fallback mode row, and a preview of the whole picture. InitSliders replaces the height
 * slider's range for each image after the base setup has run. ComputePreview then rescales that
 * height to the size of the shown picture.
 */
#include "effects/dialogs/CButtonEffectDlg.h"

#include <algorithm>

#include "effects/previews/BandPreviews.h"
#include "model/image/CQvImage.h"
#include "res/effects/ButtonEffectTemplate.h"

using namespace res::effects;

namespace {

// The height slider follows the image (InitSliders).
const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{0, 0, 0}, {-255, 255, 128}, {-255, 255, 128}}, {}, nullptr},
};

}  // namespace

CButtonEffectDlg::CButtonEffectDlg(QWidget* parent) : CEffectPreviewDlg(kButtonEffectTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nHeight});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nSideBrightness});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nTopBrightness});
  SetModes(kModes);
  SetWholePicture();
}

BOOL CButtonEffectDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  FitFrameToImage(IDC_THUMBNAIL, CPoint(15, 15));
  return TRUE;
}

void CButtonEffectDlg::InitSliders() {
  CEffectPreviewDlg::InitSliders();
  const CQvImage* image = Image();
  const int shorter = image ? std::min(image->width, image->height) : 0;
  SetTrackbarRange(IDC_SLIDER1, 0, shorter / 2, true);
  // Example: a 640 x 480 image gives a range of 0 .. 240 and a start of 48; with no image both are
  // 0.
  SetTrackbarPos(IDC_SLIDER1, shorter / 10);
}

// The source is the frame's picture; the height shrinks with the picture.
preview::Region CButtonEffectDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const CQvImage* image = Image();
  // With no image the picture is shown unchanged.
  if (!image) return source;
  const SliderPositions p = ReadSliders();
  const float s = preview::ThumbnailScale(source.width, source.height, image->width, image->height);
  // Example: a scale of 0.25 and a height of 48 give 12; the product is truncated toward zero.
  return preview::ButtonRelief(source, static_cast<int>(static_cast<float>(p[0]) * s), p[1], p[2]);
}
