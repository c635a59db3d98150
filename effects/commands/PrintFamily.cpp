// Printed-matter commands: ordered dither, error diffusion and three levels
// in monochrome, in colour, in one ink chosen in the colour chooser (each
// form with its own stored ink) and in two colours from the colour filter
// dialog. Every one ends by switching a fitted main view to 1:1, so the
// dots are seen unscaled.
#include <array>

#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CColorFilterDlg.h"

namespace effects {

namespace {

// The 4 x 4 threshold matrix of the ordered forms: the Bayer index matrix
// times 16, row by row, built for each run.
using DitherMatrix = std::array<int, 16>;
constexpr int kDitherOrder = 4;
DitherMatrix MakeDitherMatrix() { return {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80}; }

int Ink(COLORREF colour) { return static_cast<int>(colour); }

}  // namespace

EffectCommandList PrintFamily() {
  return {
      EffectRow(32924, "OnPrintMonoOrdered", "モノクロの印刷物（組織的）")
          .Variants(kActualSize)
          .Engine([](CQvImage& img) {
            const DitherMatrix matrix = MakeDitherMatrix();
            img.OrderedDitherMono(matrix.data(), kDitherOrder);
          }),
      EffectRow(32925, "OnPrintColorOrdered", "カラーの印刷物（組織的）")
          .Variants(kActualSize)
          .Engine([](CQvImage& img) {
            const DitherMatrix matrix = MakeDitherMatrix();
            img.OrderedDitherColor(matrix.data(), kDitherOrder);
          }),
      EffectRow(32926, "OnPrintMonoDiffusion", "モノクロの印刷物（誤差拡散）")
          .Variants(kActualSize)
          .Engine([](CQvImage& img) { img.ErrorDiffusionMono(); }),
      EffectRow(32927, "OnPrintColorDiffusion", "カラーの印刷物（誤差拡散）")
          .Range(Heights(4))
          .Variants(kActualSize)
          .Engine([](CQvImage& img) { img.ErrorDiffusionColor(); }),
      EffectRow(32928, "OnPrintColorThreeLevel", "カラーの印刷物（３値化）")
          .Range(Heights(4))
          .Variants(kActualSize)
          .Engine([](CQvImage& img) { img.ThreeLevelColor(); }),
      EffectRow(32929, "OnPrintMonoThreeLevel", "モノクロの印刷物（３値化）")
          .Variants(kActualSize)
          .Engine([](CQvImage& img) { img.ThreeLevelMono(); }),
      EffectRow(33049, "OnPrintSingleOrdered", "単一色の印刷物（組織的）")
          .ColourChooser("soshiki_color")
          .Variants(kActualSize)
          .Engine([](CQvImage& img, const ColourChooserDialog& c) {
            const DitherMatrix matrix = MakeDitherMatrix();
            img.PrintSingleColorOrdered(matrix.data(), kDitherOrder, Ink(c.m_crColor));
          }),
      EffectRow(33050, "OnPrintSingleDiffusion", "単一色の印刷物（誤差拡散）")
          .ColourChooser("gosakakusan_color")
          .Variants(kActualSize)
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.PrintSingleColorDiffusion(Ink(c.m_crColor)); }),
      EffectRow(33051, "OnPrintSingleThreeLevel", "単一色の印刷物（３値化）")
          .ColourChooser("sanchi_color")
          .Variants(kActualSize)
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.PrintSingleColorThreeLevel(Ink(c.m_crColor)); }),
      // The two colours: the dialog's second colour is the ink, its first the paper.
      EffectRow(33059, "OnPrintTwoOrdered", "２色の印刷物（組織的）")
          .Dialog<CColorFilterDlg>(Mode(16))
          .DialogFirstDisabled()
          .Variants(kActualSize)
          .Engine([](CQvImage& img, const CColorFilterDlg& dlg) {
            const DitherMatrix matrix = MakeDitherMatrix();
            img.PrintTwoColorOrdered(matrix.data(), kDitherOrder, Ink(dlg.m_crColor2), Ink(dlg.m_crColor1));
          }),
      EffectRow(33060, "OnPrintTwoDiffusion", "２色の印刷物（誤差拡散）")
          .Dialog<CColorFilterDlg>(Mode(17))
          .DialogFirstDisabled()
          .Variants(kActualSize)
          .Engine([](CQvImage& img, const CColorFilterDlg& dlg) {
            img.PrintTwoColorDiffusion(Ink(dlg.m_crColor2), Ink(dlg.m_crColor1));
          }),
      EffectRow(33061, "OnPrintTwoThreeLevel", "２色の印刷物（３値化）")
          .Dialog<CColorFilterDlg>(Mode(18))
          .DialogFirstDisabled()
          .Variants(kActualSize)
          .Engine([](CQvImage& img, const CColorFilterDlg& dlg) {
            img.PrintTwoColorThreeLevel(Ink(dlg.m_crColor2), Ink(dlg.m_crColor1));
          }),
  };
}

}  // namespace effects
