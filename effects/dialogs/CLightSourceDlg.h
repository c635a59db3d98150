// The light-source and frame dialog (光源): a circular light (m_mode 0,
// "光源を追加（球体）"), a cross-shaped light (1, "光源を追加（クロスレーザー）")
// or a picture frame (2, "額縁"). One picture shows the whole image, fitted
// to its proportions, with the effect previewed on it; a press in it and a
// release put the light's centre under the cursor (outside the picture too).
// The sliders are the light's size and spread, or the frame's width, with
// ranges from the image's size; the colour comes from the mode's profile
// value under "color" and the colour button stores a chosen colour there at
// once. The caller sets m_mode and reads the members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"
#include "model/document/CSorrelinDoc.h"

class CLightSourceDlg : public CEffectPreviewDlg {
 public:
  explicit CLightSourceDlg(QWidget* parent = nullptr);

  int m_nCenterX = 0;            // image pixels
  int m_nCenterY = 0;            // image pixels, counted from the bottom row
  RgbBytes m_rgbLight;           // red, green, blue
  COLORREF m_crLight = 0;        // the same colour, 0x00BBGGRR
  int m_nSize = 0;               // slider 1066
  int m_nSpread = 0;             // slider 1067

  // The profile key of a mode's colour ("Light1_kyu", "Light1_cross",
  // "Light1_gaku").
  static const char* ColourKey(int mode);

 protected:
  BOOL OnInitDialog() override;
  void InitSliders() override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void OnChooseColor();
  void SetColour(COLORREF colour);
};
