// The outline, ink and sketch commands. The outline runs the standard flow
// around one convolution; the ink and sketch commands run the sketch dialog
// in the mode of their effect and chain the image's operations themselves,
// base copies included (edges::RunInk, edges::RunSketch).
#include "effects/commands/EffectCommand.h"
#include "effects/edges/COutlineDlg.h"
#include "effects/edges/CSketchDlg.h"
#include "effects/edges/kernels/SketchEffects.h"

namespace effects {

namespace {

using edges::InkStyle;
using edges::SketchStyle;

// Progress range: (曖昧さ + extra) image heights.
auto SmoothingHeights(int extra) {
  return [extra](const CQvImage& img, const CSketchDlg& d) { return (d.m_nBlur + extra) * img.height; };
}

EffectCommand InkRow(UINT id, const char* handler, const char* text, int mode, InkStyle style, int extraHeights) {
  return EffectRow(id, handler, text)
      .Dialog<CSketchDlg>(Mode(mode))
      .Range(SmoothingHeights(extraHeights))
      .Variants(kOwnLayerSteps)
      .Engine([style](CQvImage& img, const CSketchDlg& d) { edges::RunInk(img, style, d.Settings()); });
}

EffectCommand SketchRow(UINT id, const char* handler, const char* text, int mode, SketchStyle style, int heights) {
  return EffectRow(id, handler, text)
      .Dialog<CSketchDlg>(Mode(mode))
      .Range(Heights(heights))
      .Variants(kOwnLayerSteps)
      .Engine([style](CQvImage& img, const CSketchDlg& d) { edges::RunSketch(img, style, d.Settings()); });
}

}  // namespace

EffectCommandList EdgeSketchFamily() {
  return {
      EffectRow(32879, "OnDrawContour", "輪郭を描く")
          .Dialog<COutlineDlg>()
          .Engine([](CQvImage& img, const COutlineDlg& d) {
            edges::DrawOutline(img, d.m_nDirection, d.m_nSensitivity, d.m_nStrength);
          }),
      InkRow(32920, "OnColorInk", "カラーインク", 0, InkStyle::Colour, 4),
      InkRow(32921, "OnInkWash", "水墨画", 1, InkStyle::Wash, 5),
      InkRow(32923, "OnBlackInk", "黒インク", 2, InkStyle::Black, 4),
      SketchRow(32942, "OnSketchTrace", "トレース", 3, SketchStyle::Trace, 4),
      SketchRow(32943, "OnColorPencil", "色鉛筆", 4, SketchStyle::ColourPencil, 6),
      SketchRow(32944, "OnPencil", "鉛筆", 5, SketchStyle::Pencil, 7),
      SketchRow(32945, "OnPen", "ペン", 6, SketchStyle::Pen, 6),
      SketchRow(32946, "OnPastel", "パステル画", 7, SketchStyle::Pastel, 6),
      SketchRow(32947, "OnCharcoal", "木炭画", 8, SketchStyle::Charcoal, 7),
      SketchRow(32948, "OnConte", "コンテ画", 9, SketchStyle::Conte, 6),
      // The pastel command again, under an id that stands in no menu.
      SketchRow(33066, "OnPastel", "パステル画", 7, SketchStyle::Pastel, 6),
  };
}

}  // namespace effects
