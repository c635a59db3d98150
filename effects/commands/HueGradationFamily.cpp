// Hue-gradation commands: the seven shapes of the hue gradation dialog, each
// in its mode. The two rotations get five times the interval slider, the
// hexagons their side first. Progress range 2 x height throughout.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CHueGradationDlg.h"

namespace effects {

// Builds the seven hue-gradation rows, one per shape, each opening the shared hue gradation dialog
// in a mode numbered 0 to 6 in the order the rows are listed.
EffectCommandList HueGradationFamily() {
  return {
      EffectRow(32982, "OnHueGradationHorizontal", "色相グラデーション（水平）")
          .Dialog<CHueGradationDlg>(Mode(0))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            // The interval and base hue go to the engine as they stand; only the two rotation rows
            // below scale the interval.
            img.HueGradationHorizontal(dlg.m_nInterval, dlg.m_nBaseHue);
          }),
      EffectRow(32983, "OnHueGradationVertical", "色相グラデーション（垂直）")
          .Dialog<CHueGradationDlg>(Mode(1))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            img.HueGradationVertical(dlg.m_nInterval, dlg.m_nBaseHue);
          }),
      EffectRow(32984, "OnHueGradationLeftDiagonal", "色相グラデーション（左斜め）")
          .Dialog<CHueGradationDlg>(Mode(2))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            img.HueGradationLeftDiagonal(dlg.m_nInterval, dlg.m_nBaseHue);
          }),
      EffectRow(32985, "OnHueGradationConcentric", "色相グラデーション（同心円）")
          .Dialog<CHueGradationDlg>(Mode(3))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            img.HueGradationConcentric(dlg.m_nInterval, dlg.m_nBaseHue);
          }),
      EffectRow(32986, "OnHueGradationRotation", "色相グラデーション（回転）")
          .Dialog<CHueGradationDlg>(Mode(4))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            // The rotation gets five times the slider's interval, so a slider value of 12 reaches
            // the engine as 60, while the base hue goes through unchanged.
            img.HueGradationRotation(5 * dlg.m_nInterval, dlg.m_nBaseHue);
          }),
      EffectRow(32987, "OnHueGradationRightDiagonal", "色相グラデーション（右斜め）")
          .Dialog<CHueGradationDlg>(Mode(5))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            img.HueGradationRightDiagonal(dlg.m_nInterval, dlg.m_nBaseHue);
          }),
      EffectRow(32988, "OnHueGradationHexRotation", "色相グラデーション（正六角形回転）")
          .Dialog<CHueGradationDlg>(Mode(6))
          .Engine([](CQvImage& img, const CHueGradationDlg& dlg) {
            // The hexagon rotation takes the dialog's side as its first argument, then five times
            // the interval (for example 8 becomes 40), then the base hue.
            img.HueGradationHexRotation(dlg.m_nSide, 5 * dlg.m_nInterval, dlg.m_nBaseHue);
          }),
  };
}

}  // namespace effects
