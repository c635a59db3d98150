// The colour filter dialog: the colours and the bias of the two-colour
// filter (m_mode 1), the fourteen gradations (2 .. 15), the three two-colour
// prints (16 .. 18) and the five fade-outs (19 .. 23), previewed on the
// whole picture scaled to fit its frame. Each colour button opens the colour
// chooser and stores the choice in the profile at once, whatever becomes of
// the dialog. The caller sets m_mode, runs DoModal and reads the members
// after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"
#include "model/document/CSorrelinDoc.h"

class CColorFilterDlg : public CEffectPreviewDlg {
 public:
  explicit CColorFilterDlg(QWidget* parent = nullptr);

  COLORREF m_crColor1 = 0;  // the light, start or centre colour (0x00BBGGRR)
  COLORREF m_crColor2 = 0;  // the dark, end or outer colour, the fade colour
  RgbBytes m_rgb1;          // m_crColor1 split
  RgbBytes m_rgb2;          // m_crColor2 split
  double m_dBias = 0.0;     // slider 1066 x 0.01, following the slider
  int m_nBase = -1;         // 0 白ベース, 1 黒ベース, -1 neither (after OK)

  // The profile keys (section "color") of the first and second colour in a
  // mode, and their defaults.
  struct ColourKeys {
    const char* first;
    COLORREF firstDefault;
    const char* second;
    COLORREF secondDefault;
  };
  static const ColourKeys& KeysOf(int mode);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPaint() override;
  void paintEvent(QPaintEvent* event) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;

 private:
  void SetColour(int which, COLORREF colour);
  // Colour 1 or 2: the chooser starts from the stored colour.
  void ChooseColour(int which);
};
