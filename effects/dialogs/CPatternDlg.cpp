/*
 * Builds the pattern dialog: a mode table picks which controls each pattern hides, five sliders
 * feed the members, and the background colour is loaded from the profile on opening and replaced
 * through the colour button. ComputePreview reads the live slider positions and the background
 * bytes and dispatches on m_mode to one of the preview's pattern functions. A change of spacing
 * re-ranges the radius slider through FollowSpacing, except in the honeycomb modes, whose second
 * slider is the cell size.
 */
#include "effects/dialogs/CPatternDlg.h"

#include "effects/previews/PatternPreviews.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Profile.h"
#include "res/effects/PatternTemplate.h"

using namespace res::effects;

namespace {

constexpr const char* kBackSection = "color";
constexpr const char* kBackKey = "CircleNew";

bool IsHoneycomb(int mode) { return mode == 5 || mode == 6; }

// The radius may reach 0.92 of the spacing.
int RadiusLimit(int spacing) { return static_cast<int>(spacing * 0.92); }

std::string LightName(int position) { return CPatternDlg::LightPositionName(position); }

const SliderSetup kSpacing{5, 100, 20};
// 20 x 0.92 = 18.4, truncated to 18, so the first radius range is 4 .. 18 for the default spacing.
const SliderSetup kRadius{4, RadiusLimit(20), 16};
const SliderSetup kCellSize{4, 100, 16};
const SliderSetup kBrightness{1, 100, 50};
const SliderSetup kShade{1, 100, 5};
const SliderSetup kLight{0, 6, 0};

// These are the controls each mode hides: the flat discs lose brightness, shade and light; the
// raised pattern loses the background and light; the honeycombs also lose the spacing.
const std::vector<int> kNoShading = {IDC_PATTERN_BRIGHTNESS_LABEL, IDC_PATTERN_SHADE_LABEL, IDC_SLIDER3, IDC_SLIDER4,
                                     IDC_VALUE3,  IDC_VALUE4,  IDC_PATTERN_LIGHT_LABEL, IDC_SLIDER5, IDC_VALUE5};
const std::vector<int> kNoBackground = {IDC_PATTERN_BACK_BUTTON, IDC_PATTERN_BACK_GROUP, IDC_PATTERN_BACK_SWATCH,
                                        IDC_PATTERN_LIGHT_LABEL, IDC_SLIDER5,            IDC_VALUE5};
const std::vector<int> kNoSpacing = {IDC_PATTERN_SPACING_LABEL, IDC_SLIDER1,         IDC_VALUE1,
                                     IDC_PATTERN_BACK_BUTTON,   IDC_PATTERN_BACK_GROUP, IDC_PATTERN_BACK_SWATCH,
                                     IDC_PATTERN_LIGHT_LABEL,   IDC_SLIDER5,         IDC_VALUE5};

// The preview is chosen in ComputePreview, which needs the colour.
const EffectMode kModes[] = {
    {0, "円板", {kSpacing, kRadius, kBrightness, kShade, kLight}, kNoShading},
    {1, "球", {kSpacing, kRadius, kBrightness, kShade, kLight}, {}},
    {2, "柄入りの球", {kSpacing, kRadius, kBrightness, kShade, kLight}, {}},
    {3, "丸く盛上げる", {kSpacing, kRadius, kBrightness, kShade, kLight}, kNoBackground},
    {4, "柄入りの円板", {kSpacing, kRadius, kBrightness, kShade, kLight}, kNoShading},
    {5, "蜂の巣", {kSpacing, kCellSize, kBrightness, kShade, kLight}, kNoSpacing},
    {6, "柄入りの蜂の巣", {kSpacing, kCellSize, kBrightness, kShade, kLight}, kNoSpacing},
    {kAnyMode, nullptr, {kSpacing, kRadius, kBrightness, kShade, kLight}, {}},
};

}  // namespace

std::string CPatternDlg::LightPositionName(int position) {
  static const char* const kNames[] = {"中央", "左上", "上", "右上", "右下", "下", "左下"};
  return position >= 0 && position <= 6 ? kNames[position] : "";
}

CPatternDlg::CPatternDlg(QWidget* parent) : CEffectPreviewDlg(kPatternTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nSpacing,
              .onChange = [this] { FollowSpacing(); }});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nRadius});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nBrightness});
  BindSlider({.slider = IDC_SLIDER4, .valueBox = IDC_VALUE4, .member = &m_nShade});
  BindSlider({.slider = IDC_SLIDER5, .valueBox = IDC_VALUE5, .member = &m_nLightPos, .format = &LightName});
  SetModes(kModes);
  OnClicked(IDC_PATTERN_BACK_BUTTON, [this] { OnBackColor(); });
}

void CPatternDlg::SetBack(COLORREF colour) {
  // Clearing the top byte keeps only the blue, green and red bytes, so 0xFF0000FF becomes
  // 0x000000FF and the value written back as an int is never negative.
  m_crBack = colour & 0x00FFFFFF;
  m_rgbBack = RgbBytes::FromColorRef(m_crBack);
}

BOOL CPatternDlg::OnInitDialog() {
  // The colour is loaded before the base initialisation, so both colour members hold the stored
  // value from the start of setup.
  SetBack(ui::GetProfileColour(kBackSection, kBackKey, 0));
  return CEffectPreviewDlg::OnInitDialog();
}

// Every change of the spacing, by mouse, keyboard or code, limits the
// radius to 0.92 of it; the honeycombs' radius is the cell size instead.
void CPatternDlg::FollowSpacing() {
  if (IsHoneycomb(m_mode)) return;
  // Spacing 50 allows radius 4 .. 46; spacing 5 collapses the range to 4 .. 4.
  SetTrackbarRange(IDC_SLIDER2, 4, RadiusLimit(GetTrackbarPos(IDC_SLIDER1)), true);
}

// The chooser starts from the stored colour; a chosen colour is stored at
// once, whatever becomes of the dialog.
void CPatternDlg::OnBackColor() {
  // Re-reading the profile first makes m_crBack match what is stored before the chooser opens.
  SetBack(ui::GetProfileColour(kBackSection, kBackKey, 0));
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Colour;
  request.colour = m_crBack;
  // On cancel nothing changes: not the members, the profile or the preview.
  if (ui::ChooseColor(request) != ui::IDOK) return;
  SetBack(request.colour);
  ui::WriteProfileInt(kBackSection, kBackKey, static_cast<int>(m_crBack));
  InvalidatePreview();
}

// The swatch inside its one-pixel edge, in every mode (hidden or not), then
// the pattern's paint.
void CPatternDlg::OnPaint() {
  if (Surface* swatch = PictureSurfaceToDraw(IDC_PATTERN_BACK_SWATCH)) {
    CDC dc(swatch);
    // A 40 x 20 swatch gets a 38 x 18 fill starting at (1, 1).
    dc.FillSolidRect(1, 1, swatch->Width() - 2, swatch->Height() - 2, m_crBack);
    ShowPicture(IDC_PATTERN_BACK_SWATCH);
  }
  CEffectPreviewDlg::OnPaint();
}

preview::Region CPatternDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const SliderPositions p = ReadSliders();
  const int spacing = p[0], radius = p[1], brightness = p[2], shade = p[3], light = p[4];
  const preview::PatternColour back{m_rgbBack.red, m_rgbBack.green, m_rgbBack.blue};
  // The spacing slider's minimum is 5, so the division is defined; radius 16 on spacing 20 gives
  // 0.8.
  const double ratio = static_cast<double>(radius) / spacing;
  switch (m_mode) {
    case 0:
      return preview::PatternDisc(source, spacing, ratio, back);
    case 1:
      return preview::PatternSphere(source, spacing, shade, brightness, ratio, back, light);
    case 2:
      return preview::PatternedSphere(source, spacing, shade, brightness, ratio, back, light);
    case 3:
      return preview::PatternRaised(source, spacing, shade, brightness, ratio);
    case 4:
      return preview::PatternedDisc(source, spacing, ratio, back);
    case 5:
      // The honeycombs lay cells as far apart as the cell size, with a fixed ratio of 1.1; mode 5
      // uses light position 0 whatever the hidden slider holds.
      return preview::PatternSphere(source, radius, shade, brightness, 1.1, back, 0);
    case 6:
      return preview::PatternRaised(source, radius, shade, brightness, 1.1);
    default:
      // The kAnyMode row previews the region unchanged.
      return source;
  }
}
