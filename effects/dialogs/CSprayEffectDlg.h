// The multi-mode spray dialog, shared by twenty-nine effects: the sprays,
// cut and block glass, sand paintings, lines and random mosaics, oil
// painting, full-screen noise, three edge effects, pearl, haze, dull, soft
// glow, spray outline and spray white. The command sets m_mode (0 .. 28);
// the mode sets the caption, one or two sliders (label, range, start) and,
// for the three effects that draw with a colour, the colour group, and
// chooses the preview (effects/previews/SprayPreviews.h). After OK the
// command reads m_nValue1, m_nValue2 and m_crColor.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CDC;

class CSprayEffectDlg : public CEffectPreviewDlg {
 public:
  explicit CSprayEffectDlg(QWidget* parent = nullptr);

  // Drawing colour of modes 19 to 21 (0x00BBGGRR), read from the profile
  // when the dialog opens and set by the colour button.
  COLORREF m_crColor = 0;
  int m_nValue1 = 0;  // slider 1066
  int m_nValue2 = 0;  // slider 1067; 0 in the modes that hide it

  // The spray preview: reads the w x h pixels at the source's top-left, and
  // only those, then seeds the generator with 0, draws exactly 2 w h numbers
  // (row offset first, pixel by pixel, rows top first) and writes every one
  // of the w x h pixels at the target's top-left. Reading ends before
  // writing begins, so source and target may be one context. radius is at
  // least 1; w or h of 0 draws nothing.
  static void DrawSprayPreview(CDC* source, CDC* target, int w, int h, int radius);

 protected:
  void InitSliders() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
  void OnPaint() override;

 private:
  void OnColorSetting();
};
