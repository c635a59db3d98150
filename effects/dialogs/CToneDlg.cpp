/*
 * Binds one labelled slider to m_nValue; each of the four modes gives its caption, range, start,
 * label text and a preview fed the slider's position.
 */
#include "effects/dialogs/CToneDlg.h"

#include "effects/previews/TonePreviews.h"
#include "res/effects/ToneTemplate.h"

using namespace res::effects;

namespace {

// Contrast and brightness run -100 .. 100 from 0 with an empty label; posterization runs 2 .. 10
// levels from 4; two-tone takes a threshold of 0 .. 255 from 128.
const EffectMode kToneModes[] = {
    {1, "コントラスト", {{-100, 100, 0, ""}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::Contrast(r, p[0]); }},
    {2, "明るさ", {{-100, 100, 0, ""}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::Brightness(r, p[0]); }},
    {3, "ポスタリゼーション", {{2, 10, 4, "階調数"}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::Posterize(r, p[0]); }},
    {4, "二階調", {{0, 255, 128, "閾値"}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::TwoTone(r, p[0]); }},
};

}  // namespace

CToneDlg::CToneDlg(QWidget* parent) : CEffectPreviewDlg(kToneTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nValue, .label = IDC_TONE_LABEL});
  SetModes(kToneModes);
}
