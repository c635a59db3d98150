// The pattern dialog for the seven honeycomb patterns (m_mode 0 円板, 1 球,
// 2 柄入りの球, 3 丸く盛上げる, 4 柄入りの円板, 5 蜂の巣, 6 柄入りの蜂の巣):
// the cells' spacing (間隔, 5 .. 100, 20), the disc's radius (半径, 4 ..
// 0.92 x the spacing, 16), brightness (明るさ, 1 .. 100, 50), shade (陰影,
// 1 .. 100, 5), the light position (光源の位置, 0 .. 6 shown by name, 0) and
// the background colour, kept under "color"/"CircleNew" (black by default)
// and stored there at once when chosen. The radius slider is re-ranged on
// every change of the spacing, so the ratio never passes 0.92. The
// honeycombs hide the spacing and take the radius (4 .. 100) as the cell
// size. Previewed on a region, the lattice laid from its top-left corner.
// The caller sets m_mode and reads the members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"
#include "model/document/CSorrelinDoc.h"

class CPatternDlg : public CEffectPreviewDlg {
 public:
  explicit CPatternDlg(QWidget* parent = nullptr);

  int m_nSpacing = 0;     // slider 1066
  int m_nRadius = 0;      // slider 1067
  int m_nBrightness = 0;  // slider 1068
  int m_nShade = 0;       // slider 1069
  int m_nLightPos = 0;    // slider 1070
  COLORREF m_crBack = 0;  // 0x00BBGGRR
  RgbBytes m_rgbBack;     // the same colour, red, green, blue

  // The name a light position shows in its value box; empty outside 0 .. 6.
  static std::string LightPositionName(int position);

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;

 private:
  void FollowSpacing();
  void OnBackColor();
  void SetBack(COLORREF colour);
};
