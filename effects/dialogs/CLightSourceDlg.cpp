/*
 * Sets up a sphere light (m_mode 0), a cross laser (1) or a picture frame (2) on a thumbnail of
 * the image. The sliders give a size and a spread, ranged from the image's diagonal for the lights
 * and from its shorter side for the frame, where the spread is hidden. Each mode reads its colour
 * from the profile under its own key, and the colour button stores a new one. OnPaint draws a
 * colour swatch and the thumbnail, then overlays the effect on a black-backed copy. The dialog
 * handles the mouse itself: a press on the thumbnail captures it, and the release sets the centre.
 */
#include "effects/dialogs/CLightSourceDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/previews/LightPreviews.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"
#include "res/effects/LightSourceTemplate.h"

using namespace res::effects;

namespace {

bool IsFrame(int mode) { return mode == 2; }
bool IsLight(int mode) { return mode == 0 || mode == 1; }

}  // namespace

CLightSourceDlg::CLightSourceDlg(QWidget* parent) : CEffectPreviewDlg(kLightSourceTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nSize});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nSpread});
  // The dialog handles mouse presses and releases itself.
  SetMousePolicy(MousePolicy::Own);
  OnClicked(IDC_LIGHT_COLOR_BUTTON, [this] { OnChooseColor(); });
}

// Modes other than 0 and 1 share the frame's key.
const char* CLightSourceDlg::ColourKey(int mode) {
  switch (mode) {
    case 0:
      return "Light1_kyu";
    case 1:
      return "Light1_cross";
    default:
      return "Light1_gaku";
  }
}

void CLightSourceDlg::SetColour(COLORREF colour) {
  // Only the low three bytes are kept, so a stored value with a high byte set still gives a plain
  // colour.
  m_crLight = colour & 0x00FFFFFF;
  m_rgbLight = RgbBytes::FromColorRef(m_crLight);
}

BOOL CLightSourceDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // The stored colour for this mode, or white if none is stored.
  SetColour(ui::GetProfileColour("color", ColourKey(m_mode), 0xFFFFFF));
  const CQvImage* image = Image();
  // Without a usable image, the centre and the frame keep their values.
  if (!image || image->width <= 0 || image->height <= 0) return TRUE;
  const int w = image->width, h = image->height;
  // A 640 × 480 image starts with its centre at (320, 240).
  m_nCenterX = w / 2;
  m_nCenterY = h / 2;
  // The picture takes the image's proportions inside the template's frame,
  // with its top-left corner at (30, 30).
  FitFrameToImage(IDC_THUMBNAIL, CPoint(30, 30));
  return TRUE;
}

// Caption, labels and shown controls by mode; the sliders from the image's
// diagonal D (the lights) or its shorter side M (the frame).
void CLightSourceDlg::InitSliders() {
  const CQvImage* image = Image();
  // The sides are held as long long, so that squaring them for the diagonal cannot overflow.
  const long long w = image ? image->width : 0, h = image ? image->height : 0;
  if (IsLight(m_mode)) {
    SetWindowText(m_mode == 0 ? "光源を追加（球体）" : "光源を追加（クロスレーザー）");
    // A 640 × 480 image has a diagonal of 800, so the size runs 0 .. 80 starting at 40 and the
    // spread runs 0 .. 800 starting at 400.
    const int d = static_cast<int>(std::sqrt(static_cast<double>(w * w + h * h)));
    SetTrackbarRange(IDC_SLIDER1, 0, d / 10, true);
    SetTrackbarRange(IDC_SLIDER2, 0, d, true);
    SetTrackbarPos(IDC_SLIDER1, d / 20);
    SetTrackbarPos(IDC_SLIDER2, d / 2);
  } else if (IsFrame(m_mode)) {
    SetWindowText("額縁");
    SetDlgItemText(IDC_LIGHT_SIZE_LABEL, "額縁の幅");
    SetDlgItemText(IDC_LIGHT_COLOR_GROUP, "額縁の色");
    // The frame has no spread, so its slider, value box and label are hidden.
    for (int id : {IDC_SLIDER2, IDC_VALUE2, IDC_LIGHT_SPREAD_LABEL}) ShowDlgItem(id, false);
    // For 640 × 480 the shorter side is 480, so the frame width runs 0 .. 240 and starts at 24.
    const int m = static_cast<int>(std::min(w, h));
    SetTrackbarRange(IDC_SLIDER1, 0, m / 2, true);
    SetTrackbarPos(IDC_SLIDER1, m / 20);
  }
}

void CLightSourceDlg::OnPaint() {
  if (Surface* swatch = PictureSurfaceToDraw(IDC_LIGHT_SWATCH)) {
    CDC dc(swatch);
    // The swatch fill stays one pixel inside its frame.
    dc.FillSolidRect(1, 1, swatch->Width() - 2, swatch->Height() - 2, m_crLight);
    ShowPicture(IDC_LIGHT_SWATCH);
  }
  CQvImage* image = Image();
  Surface* picture = PictureSurfaceToDraw(IDC_THUMBNAIL);
  // Without an image or a drawable picture, nothing more is drawn.
  if (!image || !picture || image->width <= 0 || image->height <= 0 || picture->IsEmpty()) return;
  const int pw = picture->Width(), ph = picture->Height();
  const float s = preview::ThumbnailScale(pw, ph, image->width, image->height);
  {
    CDC dc(picture);
    image->Draw(&dc, s);
  }
  ShowPicture(IDC_THUMBNAIL);
  // While the centre is being dragged, or in an unknown mode, only the plain picture is shown.
  if (HasCapture() || !(IsLight(m_mode) || IsFrame(m_mode))) return;

  // The memory copy: black, with the picture drawn at the same scale.
  Surface copy(pw, ph);
  // The black fill colours whatever the scaled image leaves uncovered.
  copy.Fill(RGB(0, 0, 0));
  {
    CDC dc(&copy);
    image->Draw(&dc, s);
  }
  preview::Region shown(pw, ph);
  // Rows are copied as three bytes per pixel.
  for (int y = 0; y < ph; ++y) std::memcpy(shown.Row(y), copy.Row(y), static_cast<size_t>(pw) * 3);

  ui::host().BeginWaitCursor();
  const int size = GetTrackbarPos(IDC_SLIDER1), spread = GetTrackbarPos(IDC_SLIDER2);
  // Converts image pixels to thumbnail pixels: a scale of 0.25 turns a centre at 320 into 80.
  const auto scaled = [s](int v) { return static_cast<int>(v * s); };
  if (m_mode == 0)
    shown = preview::LightSphere(shown, scaled(m_nCenterX), scaled(m_nCenterY), scaled(spread), scaled(size),
                                 m_crLight);
  else if (m_mode == 1)
    shown = preview::LightCrossLaser(shown, scaled(m_nCenterX), scaled(m_nCenterY), scaled(spread), scaled(size),
                                     m_crLight);
  else
    shown = preview::PictureFrame(shown, scaled(size), m_crLight);
  // The effect's rows replace the thumbnail's pixels before it is shown again.
  for (int y = 0; y < ph; ++y) std::memcpy(picture->Row(y), shown.Row(y), static_cast<size_t>(pw) * 3);
  ui::host().EndWaitCursor();
  ShowPicture(IDC_THUMBNAIL);
}

void CLightSourceDlg::OnLButtonDown(UINT, CPoint point) {
  // A press outside the thumbnail does not start a drag.
  if (GetControlRect(IDC_THUMBNAIL).PtInRect(point)) SetCapture();
}

// The centre under the cursor, in image pixels with y counted up; a
// release outside the picture puts it outside the image.
void CLightSourceDlg::OnLButtonUp(UINT, CPoint point) {
  if (!HasCapture()) return;
  ReleaseCapture();
  const CQvImage* image = Image();
  if (!image) return;
  const CRect frame = GetControlRect(IDC_THUMBNAIL);
  const float s = preview::ThumbnailScale(frame.Width(), frame.Height(), image->width, image->height);
  // A zero scale would divide by zero, so the centre then stays where it was.
  if (s > 0) {
    // With s = 0.5, frame.left = 30 and point.x = 130, x becomes 200. With a height of 480 and a
    // point 100 below frame.top, y becomes 480 - 200 = 280.
    m_nCenterX = static_cast<int>((point.x - frame.left) / s);
    m_nCenterY = image->height - static_cast<int>((point.y - frame.top) / s);
  }
  InvalidatePreview();
}

// The chooser starts from the stored colour; a chosen colour is stored at
// once, whatever becomes of the dialog.
void CLightSourceDlg::OnChooseColor() {
  // Reloading from the profile first means that a cancelled chooser still leaves the stored colour
  // in m_crLight.
  SetColour(ui::GetProfileColour("color", ColourKey(m_mode), 0xFFFFFF));
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Colour;
  request.colour = m_crLight;
  if (ui::ChooseColor(request) != ui::IDOK) return;
  SetColour(request.colour);
  // Written under the current mode's key, as the masked colour.
  ui::WriteProfileInt("color", ColourKey(m_mode), static_cast<int>(m_crLight));
  InvalidatePreview();
}
