/*
 * Edits a base hue, an interval and a hexagon side for seven hue gradations, chosen by m_mode 0 to
 * 6. Six table rows hide the side slider and its value box and blank its label. The rotation and
 * hexagon rows limit the interval to 1 .. 6. InitSliders falls back to the template's ranges when
 * m_mode has no row. The preview multiplies the rotation intervals by five and passes the preview
 * block's offset, so a region shows its own part of a gradation laid over the whole image.
 */
#include "effects/dialogs/CHueGradationDlg.h"

#include "effects/previews/HuePreviews.h"
#include "model/image/CQvImage.h"
#include "res/effects/HueGradationTemplate.h"

using namespace res::effects;

namespace {

constexpr SliderSetup kBaseHue{-180, 180, 0};
constexpr SliderSetup kInterval{1, 30, 10};
constexpr SliderSetup kFewTurns{1, 6, 1};  // turns of the rotations: the commands pass 5 x
constexpr SliderSetup kSide{5, 100, 20};
// Every shape but the hexagons hides the side and empties its label.
constexpr SliderSetup kNoSide{5, 100, 20, ""};
// The controls that the non-hexagon modes hide.
const std::vector<int> kSideControls = {IDC_SLIDER3, IDC_VALUE3};

const EffectMode kModes[] = {
    {0, "色相グラデーション（水平）", {kBaseHue, kInterval, kNoSide}, kSideControls},
    {1, "色相グラデーション（垂直）", {kBaseHue, kInterval, kNoSide}, kSideControls},
    {2, "色相グラデーション（左斜め）", {kBaseHue, kInterval, kNoSide}, kSideControls},
    {3, "色相グラデーション（同心円）", {kBaseHue, kInterval, kNoSide}, kSideControls},
    {4, "色相グラデーション（回転）", {kBaseHue, kFewTurns, kNoSide}, kSideControls},
    {5, "色相グラデーション（右斜め）", {kBaseHue, kInterval, kNoSide}, kSideControls},
    {6, "色相グラデーション（正六角形回転）", {kBaseHue, kFewTurns, kSide}, {}},
};

}  // namespace

CHueGradationDlg::CHueGradationDlg(QWidget* parent) : CEffectPreviewDlg(kHueGradationTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nBaseHue});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nInterval});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nSide, .label = IDC_HUE_SIDE_LABEL});
  SetModes(kModes);
}

// A mode outside the table keeps the template's caption and controls, with
// the sliders at the template's ranges.
void CHueGradationDlg::InitSliders() {
  // A mode found in the table uses the base's setup of caption, ranges and hidden controls.
  if (CurrentMode()) {
    CEffectPreviewDlg::InitSliders();
    return;
  }
  // Without a row, all three sliders keep the template's caption and controls and take the wide
  // interval range, 1 .. 30.
  const SliderSetup setups[] = {kBaseHue, kInterval, kSide};
  for (size_t i = 0; i < 3; ++i) {
    SetTrackbarRange(Bindings()[i].slider, setups[i].low, setups[i].high, true);
    SetTrackbarPos(Bindings()[i].slider, setups[i].start);
  }
}

preview::Region CHueGradationDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const CQvImage* image = Image();
  // Without an image, or with a mode outside 0 .. 6, the source is previewed unchanged.
  if (!image || m_mode < 0 || m_mode > 6) return source;
  const SliderPositions p = ReadSliders();
  const int baseHue = p[0];
  // The interval the command hands the engine.
  const int interval = (m_mode == 4 || m_mode == 6) ? 5 * p[1] : p[1];
  // The hexagon rotation needs no block offset.
  if (m_mode == 6) return preview::HueHexRotation(source, p[2], interval, baseHue);
  // The block's origin and the image's size place the region within the full gradation.
  const preview::Block block = PreviewBlock();
  return preview::HueGradation(source, m_mode, interval, baseHue, block.x0, block.y0, image->width, image->height);
}
