#include "effects/dialogs/CSprayEffectDlg.h"

#include "effects/previews/SprayPreviews.h"
#include "platform/core/Random.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Profile.h"
#include "res/effects/SprayEffectTemplate.h"

using namespace res::effects;
using preview::Region;

namespace {

// The preview of a mode from the sliders' positions.
template <Region (*kRoutine)(const Region&, int)>
Region FirstSlider(const Region& source, const SliderPositions& p) {
  return kRoutine(source, p[0]);
}
template <Region (*kRoutine)(const Region&, int, int)>
Region BothSliders(const Region& source, const SliderPositions& p) {
  return kRoutine(source, p[0], p[1]);
}

// The angle's value box: the position followed by the degree sign.
std::string FormatDegrees(int position) { return std::to_string(position) + "°"; }

const SliderSetup kRadius{2, 300, 10, "半径"};
const SliderSetup kSandRadius{2, 300, 100, "半径"};
const SliderSetup kThreshold{1, 254, 1, "閾値"};

// The twenty-nine modes: caption, the first slider and, where shown, the
// second (label, range, start), and the preview. The three colour modes
// preview through kColourModes.
const EffectMode kModes[] = {
    {0, "スプレー", {{2, 300, 10, "半径", "spray", "delta"}}, {}, &FirstSlider<preview::Spray>},
    {1, "カットガラス（縦横）", {kRadius}, {}, &FirstSlider<preview::CutGlass>},
    {2, "ブロックガラス", {kRadius}, {}, &FirstSlider<preview::BlockGlass>},
    {3, "砂絵", {kSandRadius}, {}, &FirstSlider<preview::SandPainting>},
    {4, "スプレー（水平）", {kRadius}, {}, &FirstSlider<preview::SprayHorizontal>},
    {5, "スプレー（垂直）", {kRadius}, {}, &FirstSlider<preview::SprayVertical>},
    {6, "スプレー（右上がり）", {kRadius}, {}, &FirstSlider<preview::SprayUpRight>},
    {7, "スプレー（左上がり）", {kRadius}, {}, &FirstSlider<preview::SprayUpLeft>},
    {8, "スプレー（任意の角度）", {kRadius, {-90, 90, 0, "角度", nullptr, nullptr, &FormatDegrees}}, {},
     &BothSliders<preview::SprayAngle>},
    {9, "ライン（水平）", {kRadius}, {}, &FirstSlider<preview::LinesHorizontal>},
    {10, "ライン（垂直）", {kRadius}, {}, &FirstSlider<preview::LinesVertical>},
    {11, "油絵", {{1, 5, 1, "半径"}, {1, 50, 10, "粗さ"}}, {}, &BothSliders<preview::OilPainting>},
    {12, "ランダム（横）", {{2, 300, 10, "幅"}, {1, 50, 10, "高さ"}}, {}, &BothSliders<preview::RandomMosaicHorizontal>},
    {13, "ランダム（縦）", {{2, 300, 10, "高さ"}, {1, 50, 10, "幅"}}, {}, &BothSliders<preview::RandomMosaicVertical>},
    {14, "カットガラス（水平）", {kRadius}, {}, &FirstSlider<preview::CutGlassHorizontal>},
    {15, "カットガラス（垂直）", {kRadius}, {}, &FirstSlider<preview::CutGlassVertical>},
    {16, "ノイズ（全面カラー）", {{1, 255, 50, "効果"}}, {}, &FirstSlider<preview::FullNoiseColor>},
    {17, "ノイズ（全面グレー）", {{1, 255, 50, "効果"}}, {}, &FirstSlider<preview::FullNoiseGray>},
    {18, "エッジ（濃淡で描く）", {kThreshold, {-255, 255, -50, "濃淡"}}, {}, &BothSliders<preview::EdgesShaded>},
    {19, "エッジ（指定色で描く）", {kThreshold}, {}, nullptr},
    {20, "砂絵（単一色・白ベース）", {kSandRadius}, {}, nullptr},
    {21, "砂絵（単一色・黒ベース）", {kSandRadius}, {}, nullptr},
    {22, "パール", {kRadius}, {}, &FirstSlider<preview::Pearl>},
    {23, "もやをかける", {kRadius}, {}, &FirstSlider<preview::Haze>},
    {24, "くすませる", {kRadius}, {}, &FirstSlider<preview::Dull>},
    {25, "ほんのり光る", {kRadius}, {}, &FirstSlider<preview::SoftGlow>},
    {26, "スプレー（輪郭）", {kRadius, {0, 50, 10, "感度"}}, {}, &BothSliders<preview::SprayOutline>},
    {27, "エッジ（カラーで描く）", {{1, 255, 10, "半径"}}, {}, &FirstSlider<preview::EdgesColor>},
    {28, "スプレー（白く）", {kRadius}, {}, &FirstSlider<preview::SprayWhite>},
};

// The modes that draw with a colour: its profile value under "color" and
// the preview that takes it.
struct ColourMode {
  int mode;
  const char* key;
  Region (*preview)(const Region&, int, COLORREF);
};
const ColourMode kColourModes[] = {
    {19, "edge_color", &preview::EdgesInColor},
    {20, "sand2_color", &preview::SandPaintingWhiteBase},
    {21, "sand3_color", &preview::SandPaintingBlackBase},
};

const ColourMode* ColourModeOf(int mode) {
  for (const ColourMode& c : kColourModes)
    if (c.mode == mode) return &c;
  return nullptr;
}

COLORREF StoredColour(const ColourMode& c) {
  return ui::GetProfileColour("color", c.key, 0xFFFFFF);
}

}  // namespace

CSprayEffectDlg::CSprayEffectDlg(QWidget* parent) : CEffectPreviewDlg(kSprayEffectTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nValue1, .label = IDC_SPRAY_LABEL1});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nValue2, .label = IDC_SPRAY_LABEL2});
  SetModes(kModes);
  OnClicked(IDC_SPRAY_COLOR_BUTTON, [this] { OnColorSetting(); });
}

// Every mode starts from the first slider at 2 .. 300 and 10; a mode then
// sets what its row names, shows the second slider where it has one and
// the colour group where it draws with a colour.
void CSprayEffectDlg::InitSliders() {
  SetTrackbarRange(IDC_SLIDER1, 2, 300);
  SetTrackbarPos(IDC_SLIDER1, 10);
  CEffectPreviewDlg::InitSliders();
  const EffectMode* mode = CurrentMode();
  const bool second = mode && mode->sliders.size() > 1;
  for (int id : {IDC_SPRAY_LABEL2, IDC_SLIDER2, IDC_VALUE2}) ShowDlgItem(id, second);
  if (const ColourMode* colour = ColourModeOf(m_mode)) {
    m_crColor = StoredColour(*colour);
    SetDlgItemText(IDC_SPRAY_COLOR_GROUP, "描画色");
    for (int id : {IDC_SPRAY_COLOR_GROUP, IDC_SPRAY_COLOR_BUTTON, IDC_SPRAY_COLOR_SWATCH}) ShowDlgItem(id, true);
  }
}

Region CSprayEffectDlg::ComputePreview(const Region& source, preview::RowProgress* progress) {
  if (const ColourMode* colour = ColourModeOf(m_mode))
    return colour->preview(source, GetTrackbarPos(IDC_SLIDER1), m_crColor);
  return CEffectPreviewDlg::ComputePreview(source, progress);
}

// The swatch is filled inside its frame at every paint, shown or not; then
// the pattern's paint.
void CSprayEffectDlg::OnPaint() {
  if (Surface* swatch = PictureSurfaceToDraw(IDC_SPRAY_COLOR_SWATCH)) {
    for (int y = 1; y <= swatch->Height() - 2; ++y)
      for (int x = 1; x <= swatch->Width() - 2; ++x) swatch->SetPixel(x, y, m_crColor);
    ShowPicture(IDC_SPRAY_COLOR_SWATCH);
  }
  CEffectPreviewDlg::OnPaint();
}

// The chooser starts from the stored colour; a chosen colour is stored at
// once, whatever the dialog's end, and repaints the swatch and the preview.
void CSprayEffectDlg::OnColorSetting() {
  if (const ColourMode* colour = ColourModeOf(m_mode)) {
    m_crColor = StoredColour(*colour);
    ui::ModalRequest request;
    request.kind = ui::ModalKind::Colour;
    request.colour = m_crColor;
    if (ui::ChooseColor(request) != ui::IDOK) return;
    m_crColor = request.colour;
    ui::WriteProfileInt("color", colour->key, static_cast<int>(m_crColor));
  }
  InvalidatePreview();
}

void CSprayEffectDlg::DrawSprayPreview(CDC* source, CDC* target, int w, int h, int radius) {
  if (w <= 0 || h <= 0) {
    crt::srand(0);
    return;
  }
  Region pixels(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = source->GetPixel(x, y);
      BYTE* p = pixels.At(x, y);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  const Region sprayed = preview::Spray(pixels, radius);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const BYTE* p = sprayed.At(x, y);
      target->SetPixelV(x, y, RGB(p[2], p[1], p[0]));
    }
}
