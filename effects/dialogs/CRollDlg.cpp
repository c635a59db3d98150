/*
 * Sets up a dialog with two sliders, their ranges and starts taken from the mode table, plus a
 * colour button. Each paint fills the colour swatch, then redraws the whole frame with the mode's
 * roll or rotation. The colour comes from the profile when the dialog opens and again before each
 * chooser, under the key ColourKey picks.
 */
#include "effects/dialogs/CRollDlg.h"

#include <algorithm>

#include "effects/previews/RollPreviews.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"
#include "res/effects/RollTemplate.h"

using namespace res::effects;

namespace {

const std::vector<int> kColourControls = {IDC_ROLL_COLOR_BUTTON, IDC_ROLL_COLOR_GROUP, IDC_ROLL_SWATCH};

// Each mode gives the shift slider's range and start, then the angle's. The rolls start both
// sliders at 0; the rotations start them at 30 and 45, with the angle kept within -89 .. 89.
const EffectMode kRollModes[] = {
    {1, "ロール（水平）", {{-100, 100, 0}, {0, 360, 0}}, kColourControls},
    {2, "ロール（垂直）", {{-100, 100, 0}, {0, 360, 0}}, kColourControls},
    {3, "回転（水平）", {{0, 100, 30}, {-89, 89, 45}}, {}},
    {4, "回転（垂直）", {{0, 100, 30}, {-89, 89, 45}}, {}},
};

}  // namespace

CRollDlg::CRollDlg(QWidget* parent) : CEffectPreviewDlg(kRollTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nShift});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nAngle});
  SetModes(kRollModes);
  SetMousePolicy(MousePolicy::None);
  OnClicked(IDC_ROLL_COLOR_BUTTON, [this] { OnColorButton(); });
}

const char* CRollDlg::ColourKey() const {
  // Only the rotation modes have a key, so in modes 1 and 2 the colour button returns at once and
  // m_crColor keeps its white default.
  if (m_mode == 3) return "kaiten_h";
  if (m_mode == 4) return "kaiten_v";
  return nullptr;
}

BOOL CRollDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // The frame takes the picture's proportions: the template's width for a
  // wide picture, its height for a tall or square one.
  FitFrameToImage(IDC_THUMBNAIL, CPoint(kRollFrameLeft, kRollFrameTop));
  m_pColorButton = GetDlgItem(IDC_ROLL_COLOR_BUTTON);
  if (const char* key = ColourKey()) m_crColor = ui::GetProfileColour("color", key, 0xFFFFFF);
  return TRUE;
}

void CRollDlg::OnColorButton() {
  const char* key = ColourKey();
  if (!key) return;
  // Rereading the profile makes the chooser open on the stored colour; a chosen colour is written
  // at once, even if the dialog is later cancelled.
  m_crColor = ui::GetProfileColour("color", key, 0xFFFFFF);
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Colour;
  request.colour = m_crColor;
  if (ui::ChooseColor(request) != ui::IDOK) return;
  m_crColor = request.colour;
  ui::WriteProfileInt("color", key, static_cast<int>(m_crColor));
  InvalidatePreview();
}

void CRollDlg::PaintSwatch() {
  Surface* swatch = PictureSurfaceToDraw(IDC_ROLL_SWATCH);
  if (!swatch) return;
  // Only the interior is filled, which leaves a one-pixel frame: a 20 x 12 swatch gets x 1 .. 18
  // and y 1 .. 10.
  for (int y = 1; y < swatch->Height() - 1; ++y)
    for (int x = 1; x < swatch->Width() - 1; ++x) swatch->SetPixel(x, y, m_crColor);
  ShowPicture(IDC_ROLL_SWATCH);
}

void CRollDlg::OnPaint() {
  PaintSwatch();
  CQvImage* image = Image();
  Surface* frame = PictureSurfaceToDraw(IDC_THUMBNAIL);
  if (!image || !frame || image->width <= 0 || image->height <= 0) return;
  float s = 0.0f;
  const preview::Region scaled = ScaledPicture(*image, frame->Width(), frame->Height(), s);
  // With the mouse captured or a mode outside 1 .. 4, the method returns before the wait cursor
  // and the effect.
  if (HasCapture() || m_mode < 1 || m_mode > 4) return;

  ui::host().BeginWaitCursor();
  const SliderPositions p = ReadSliders();
  preview::Region shown;
  switch (m_mode) {
    // The roll modes get s and the full image width or height; the rotations get the background
    // colour instead.
    case 1: shown = preview::RollHorizontal(scaled, s, image->width, p[0], p[1]); break;
    case 2: shown = preview::RollVertical(scaled, s, image->height, p[0], p[1]); break;
    case 3: shown = preview::RotateHorizontal(scaled, p[0], p[1], m_crColor); break;
    case 4: shown = preview::RotateVertical(scaled, p[0], p[1], m_crColor); break;
  }
  DrawRegion(IDC_THUMBNAIL, shown);
  ui::host().EndWaitCursor();
}
