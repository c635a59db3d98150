/*
 * Picks a noise colour, dot size, coarseness and distribution, and previews noise dots over a
 * region of the image. The constructor ties the update and radio buttons to a preview recompute
 * and the colour button to the chooser, and OnInitDialog seeds the controls. The preview reads the
 * spin buttons live, while the members are filled only by the data exchange.
 */
#include "effects/dialogs/CAddNoiseDlg.h"

#include "effects/previews/NoiseDotsPreview.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Profile.h"
#include "res/effects/AddNoiseTemplate.h"

using namespace res::effects;

namespace {

// White (0xFFFFFF) is used when nothing is stored yet.
COLORREF StoredNoiseColour() {
  return ui::GetProfileColour("color", "Noise", 0xFFFFFF);
}

}  // namespace

CAddNoiseDlg::CAddNoiseDlg(QWidget* parent) : CEffectPreviewDlg(kAddNoiseTemplate, parent) {
  // The update button and both distribution buttons each recompute the preview.
  InvalidateOn({IDC_NOISE_UPDATE, IDC_RADIO1, IDC_RADIO2});
  OnClicked(IDC_NOISE_COLOR, [this] { OnChooseColour(); });
}

BOOL CAddNoiseDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // SetColour keeps m_crNoise and m_rgbNoise in step.
  SetColour(StoredNoiseColour());
  SetSpinRange(IDC_NOISE_SIZE_SPIN, 1, 10);
  SetSpinRange(IDC_NOISE_COARSENESS_SPIN, 10, 10000);
  // The coarseness spin starts at 100, though m_nCoarseness itself starts at 10.
  SetSpinPos(IDC_NOISE_COARSENESS_SPIN, 100);
  // The grid button starts checked, so the first preview passes false for the random flag.
  CheckDlgButton(IDC_RADIO1, 1);
  CheckDlgButton(IDC_RADIO2, 0);
  return TRUE;
}

void CAddNoiseDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_NOISE_SIZE, m_nSize);
  // A value outside its range fails the exchange.
  DDV_MinMaxInt(pDX, m_nSize, 1, 10);
  DDX_Text(pDX, IDC_NOISE_COARSENESS, m_nCoarseness);
  DDV_MinMaxInt(pDX, m_nCoarseness, 10, 10000);
  // Gives 0 for IDC_RADIO1 (grid) and 1 for IDC_RADIO2 (random).
  DDX_Radio(pDX, IDC_RADIO1, m_nDistribution);
}

void CAddNoiseDlg::SetColour(COLORREF colour) {
  m_crNoise = colour;
  // COLORREF is 0x00BBGGRR, so 0x0000FF splits into red 255, green 0, blue 0.
  m_rgbNoise[0] = GetRValue(colour);
  m_rgbNoise[1] = GetGValue(colour);
  m_rgbNoise[2] = GetBValue(colour);
}

// The chooser starts from the stored colour; a chosen colour is stored at
// once, whatever becomes of the dialog.
void CAddNoiseDlg::OnChooseColour() {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Colour;
  request.colour = StoredNoiseColour();
  if (ui::ChooseColor(request) != ui::IDOK) return;
  SetColour(request.colour & 0x00FFFFFF);
  ui::WriteProfileInt("color", "Noise", static_cast<int>(m_crNoise));
  InvalidatePreview();
}

void CAddNoiseDlg::OnPaint() {
  if (Surface* swatch = PictureSurfaceToDraw(IDC_NOISE_SWATCH)) {
    CDC dc(swatch);
    // The fill is inset by one pixel, so a 20x12 swatch gets an 18x10 fill at (1,1).
    dc.FillSolidRect(1, 1, swatch->Width() - 2, swatch->Height() - 2, m_crNoise);
    ShowPicture(IDC_NOISE_SWATCH);
  }
  CEffectPreviewDlg::OnPaint();
}

// The dots over the region as the spin buttons stand, which never leave
// their ranges whatever the edits hold.
preview::Region CAddNoiseDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  preview::Region shown = source;
  preview::PaintNoiseDots(shown, m_rgbNoise[0], m_rgbNoise[1], m_rgbNoise[2], GetSpinPos(IDC_NOISE_SIZE_SPIN),
                          GetSpinPos(IDC_NOISE_COARSENESS_SPIN), !IsDlgButtonChecked(IDC_RADIO1));
  return shown;
}
