/*
 * Runs the solid-colour dialog. A custom swatch widget takes the template's swatch slot and paints
 * itself from m_crColor at each repaint, so changing the member and asking for an update recolours
 * it. OnInitDialog reads the stored colour and enables the size boxes from the document's flag.
 * The colour button runs the chooser and saves the choice. The data exchange holds width and
 * height to 1 to 30000.
 */
#include "model/document/CSolidColorDlg.h"

#include <QPainter>
#include <QWidget>

#include "model/document/CSorrelinDoc.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Profile.h"
#include "res/CutOutResources.h"

using namespace res::cutout;

namespace {

// The swatch: every pixel of its window in the dialog's colour, so no
// frame or theme colour shows through.
class ColorSwatch : public QWidget {
 public:
  explicit ColorSwatch(const COLORREF* colour) : colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(GetRValue(*colour_), GetGValue(*colour_), GetBValue(*colour_)));
  }

 private:
  const COLORREF* colour_;
};

}  // namespace

CSolidColorDlg::CSolidColorDlg(CSorrelinDoc* doc, QWidget* parent)
    : CDialog(kSolidColorTemplate, parent), m_pDoc(doc) {
  OnClicked(IDC_SOLID_COLOR_BUTTON, [this] { OnColorButton(); });
}

QWidget* CSolidColorDlg::CreateControl(const res::Control& control) {
  if (control.id != IDC_SOLID_SWATCH) return CDialog::CreateControl(control);
  // The swatch keeps the address of m_crColor rather than a copy, so every paint shows the current
  // colour.
  m_pSwatch = new ColorSwatch(&m_crColor);
  return m_pSwatch;
}

BOOL CSolidColorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_crColor = ui::GetProfileColour("color", "NewSolid", 255);
  // With no document, both size boxes stay disabled.
  const bool sizeEnabled = m_pDoc && m_pDoc->m_bSolidSizeEnabled;
  EnableDlgItem(IDC_SOLID_WIDTH, sizeEnabled);
  EnableDlgItem(IDC_SOLID_LENGTH, sizeEnabled);
  PaintSwatch();
  return TRUE;
}

void CSolidColorDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SOLID_WIDTH, m_nWidth);
  DDV_MinMaxInt(pDX, m_nWidth, 1, 30000);
  DDX_Text(pDX, IDC_SOLID_LENGTH, m_nHeight);
  DDV_MinMaxInt(pDX, m_nHeight, 1, 30000);
}

void CSolidColorDlg::OnColorButton() {
  // The chooser opens on the stored colour; on cancel m_crColor keeps that stored value and the
  // profile is not written.
  m_crColor = ui::GetProfileColour("color", "NewSolid", 0xFFFFFF);
  ui::ModalRequest request;
  request.colour = m_crColor;
  if (ui::ChooseColor(request) != ui::IDOK) return;
  m_crColor = request.colour;
  ui::WriteProfileInt("color", "NewSolid", static_cast<int>(m_crColor));
  PaintSwatch();
}

void CSolidColorDlg::PaintSwatch() {
  // Before CreateControl has made the swatch the pointer is null and nothing is repainted.
  if (m_pSwatch) m_pSwatch->update();
}
