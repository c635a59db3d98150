/*
 * Runs the colour filter dialog for modes 1 to 23. It has a bias slider tracked into m_dBias, a
 * white/black base radio pair, two colours loaded from and saved to the profile, and a preview of
 * the whole picture. The mode table only sets captions, slider setups and hidden controls.
 * ComputePreview gathers the mode, colours, bias and base into one settings record for the colour
 * filter preview. Painting draws the swatches before the base picture and, for the prints, draws a
 * notice after it.
 */
#include "effects/dialogs/CColorFilterDlg.h"

#include <QPainter>

#include "effects/previews/ColorFilterPreviews.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Profile.h"
#include "res/effects/ColorFilterTemplate.h"

using namespace res::effects;

namespace {

// The bias is the position x 0.01, so the straight shapes start at 0.50 and the centred shapes at
// 1.00.
constexpr SliderSetup kStraight{0, 100, 50};  // the straight shapes: bias 0.00 .. 1.00
constexpr SliderSetup kRadial{50, 150, 100};  // the centred shapes: bias 0.50 .. 1.50
constexpr SliderSetup kStraightFade{0, 100, 50, "ぼかし位置"};
constexpr SliderSetup kRadialFade{50, 150, 100, "ぼかし位置"};

// The two-colour filter and prints show both colours and nothing else; the
// fade-outs only the second colour and the slider.
const std::vector<int> kColoursOnly = {IDC_BASE_GROUP, IDC_WHITE_BASE, IDC_BLACK_BASE,
                                       IDC_SLIDER1,    IDC_VALUE1,     IDC_BIAS_LABEL};
const std::vector<int> kSecondColourOnly = {IDC_FIRST_COLOUR_GROUP, IDC_FIRST_COLOUR_SWATCH, IDC_FIRST_COLOUR_BUTTON,
                                            IDC_BASE_GROUP,         IDC_WHITE_BASE,          IDC_BLACK_BASE};

// The rows carry no preview function, since ComputePreview handles every mode.
const EffectMode kModes[] = {
    {1, "カラーフィルタ（２色指定）", {}, kColoursOnly},
    {2, "グラデーション（左から右へ）", {kStraight}, {}},
    {3, "グラデーション（上から下へ）", {kStraight}, {}},
    {4, "グラデーション（中心から円周へ）", {kRadial}, {}},
    {5, "グラデーション（右下中心の円）", {kRadial}, {}},
    {6, "グラデーション（左下中心の円）", {kRadial}, {}},
    {7, "グラデーション（中心から左右へ）", {kRadial}, {}},
    {8, "グラデーション（中心から上下へ）", {kRadial}, {}},
    {9, "グラデーション（右上中心の円）", {kRadial}, {}},
    {10, "グラデーション（左上中心の円）", {kRadial}, {}},
    {11, "グラデーション（右下から上と左へ）", {kRadial}, {}},
    {12, "グラデーション（右上から下と左へ）", {kRadial}, {}},
    {13, "グラデーション（左下から上と右へ）", {kRadial}, {}},
    {14, "グラデーション（左上から下と右へ）", {kRadial}, {}},
    {15, "グラデーション（中心から上下左右へ）", {kRadial}, {}},
    {16, "２色の印刷物（組織的）", {}, kColoursOnly},
    {17, "２色の印刷物（誤差拡散）", {}, kColoursOnly},
    {18, "２色の印刷物（３値化）", {}, kColoursOnly},
    {19, "フェードアウト（右へ）", {kStraightFade}, kSecondColourOnly},
    {20, "フェードアウト（下へ）", {kStraightFade}, kSecondColourOnly},
    {21, "フェードアウト（円周へ）", {kRadialFade}, kSecondColourOnly},
    {22, "フェードアウト（左へ）", {kStraightFade}, kSecondColourOnly},
    {23, "フェードアウト（上へ）", {kStraightFade}, kSecondColourOnly},
};

// Mode 1 has its own pair of keys; every other mode, including the prints and fade-outs, reads and
// writes the gradation keys.
constexpr CColorFilterDlg::ColourKeys kFilterKeys{"ColorFilter1", 0xFFFFFF, "ColorFilter2", 0xFF0000};
constexpr CColorFilterDlg::ColourKeys kGradationKeys{"ColorGra1", 0xFFFFFF, "ColorGra2", 0xFFFFFF};

bool IsPrint(int mode) { return mode >= 16 && mode <= 18; }
// These are the modes whose white base is checked on opening.
bool HasBase(int mode) { return (mode >= 2 && mode <= 15) || (mode >= 19 && mode <= 23); }

}  // namespace

const CColorFilterDlg::ColourKeys& CColorFilterDlg::KeysOf(int mode) {
  return mode == 1 ? kFilterKeys : kGradationKeys;
}

CColorFilterDlg::CColorFilterDlg(QWidget* parent) : CEffectPreviewDlg(kColorFilterTemplate, parent) {
  // The slider is bound to no member; m_dBias follows each change, so position 75 gives 0.75.
  BindSlider({.slider = IDC_SLIDER1,
              .valueBox = IDC_VALUE1,
              .label = IDC_BIAS_LABEL,
              .onChange = [this] { m_dBias = GetTrackbarPos(IDC_SLIDER1) * 0.01; }});
  SetModes(kModes);
  SetWholePicture();
  // Switching the base redraws the preview, which reads the buttons directly.
  InvalidateOn({IDC_WHITE_BASE, IDC_BLACK_BASE});
  OnClicked(IDC_FIRST_COLOUR_BUTTON, [this] { ChooseColour(1); });
  OnClicked(IDC_SECOND_COLOUR_BUTTON, [this] { ChooseColour(2); });
}

BOOL CColorFilterDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // In the other modes neither button is checked, so DDX_Radio leaves m_nBase at -1 after OK.
  if (HasBase(m_mode)) CheckRadioButton(IDC_WHITE_BASE, IDC_BLACK_BASE, IDC_WHITE_BASE);
  // The bias is set once here so the preview has the starting value before any slider change.
  m_dBias = GetTrackbarPos(IDC_SLIDER1) * 0.01;
  const ColourKeys& keys = KeysOf(m_mode);
  SetColour(1, ui::GetProfileColour("color", keys.first, keys.firstDefault));
  SetColour(2, ui::GetProfileColour("color", keys.second, keys.secondDefault));
  FitFrameToImage(IDC_THUMBNAIL, CPoint(24, 24));
  return TRUE;
}

void CColorFilterDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_WHITE_BASE, m_nBase);
}

void CColorFilterDlg::SetColour(int which, COLORREF colour) {
  (which == 1 ? m_crColor1 : m_crColor2) = colour;
  (which == 1 ? m_rgb1 : m_rgb2) = RgbBytes::FromColorRef(colour);
}

void CColorFilterDlg::ChooseColour(int which) {
  const ColourKeys& keys = KeysOf(m_mode);
  const char* key = which == 1 ? keys.first : keys.second;
  const COLORREF fallback = which == 1 ? keys.firstDefault : keys.secondDefault;
  // The stored colour is read again first, so after a cancelled chooser the member equals the
  // profile value.
  SetColour(which, ui::GetProfileColour("color", key, fallback));
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Colour;
  request.colour = which == 1 ? m_crColor1 : m_crColor2;
  if (ui::ChooseColor(request) != ui::IDOK) return;
  // The top byte is cleared so only the 0x00BBGGRR bits are kept and stored.
  SetColour(which, request.colour & 0x00FFFFFF);
  // The colour is saved at once, before the dialog's own OK or Cancel.
  ui::WriteProfileInt("color", key, static_cast<int>(which == 1 ? m_crColor1 : m_crColor2));
  InvalidatePreview();
}

// The swatches inside their black outline, then the picture with the effect.
void CColorFilterDlg::OnPaint() {
  for (const auto& [id, colour] : {std::pair{IDC_FIRST_COLOUR_SWATCH, m_crColor1}, std::pair{IDC_SECOND_COLOUR_SWATCH, m_crColor2}}) {
    if (Surface* swatch = PictureSurfaceToDraw(id)) {
      CDC dc(swatch);
      // Filling one pixel in from each edge keeps the swatch's border as its outline.
      dc.FillSolidRect(1, 1, swatch->Width() - 2, swatch->Height() - 2, colour);
      ShowPicture(id);
    }
  }
  CEffectPreviewDlg::OnPaint();
}

// The prints' notice stands at the dialog's top-left corner.
void CColorFilterDlg::paintEvent(QPaintEvent* event) {
  CEffectPreviewDlg::paintEvent(event);
  if (!IsPrint(m_mode)) return;
  QPainter painter(this);
  painter.setFont(font());
  // Putting the baseline at the font's ascent puts the top of the text at the dialog's top edge.
  painter.drawText(QPoint(0, painter.fontMetrics().ascent()), QString::fromUtf8(kCoarserPrintNotice));
}

// The base is read from the buttons as they stand: black base when 黒ベース
// is selected, white base otherwise.
preview::Region CColorFilterDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  preview::ColourFilterSettings settings;
  settings.mode = m_mode;
  settings.first = m_crColor1;
  settings.second = m_crColor2;
  settings.bias = m_dBias;
  // The base is read from the button rather than from m_nBase, which is only filled when data is
  // exchanged.
  settings.blackBase = IsDlgButtonChecked(IDC_BLACK_BASE) != 0;
  return preview::ColourFilter(source, settings);
}
