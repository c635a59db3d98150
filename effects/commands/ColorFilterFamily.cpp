// Colour-filter commands: the two-colour filter and the single hue with
// their dialogs, and the stripes and the high, low and medium density
// filters, each with one colour from the colour chooser stored under its own
// key ("stripe1" .. "stripe5"). Progress range 2 x height throughout.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CColorFilterDlg.h"
#include "effects/dialogs/CHueFilterDlg.h"

namespace effects {

EffectCommandList ColorFilterFamily() {
  return {
      EffectRow(32972, "OnTwoColorFilter", "カラーフィルタ（２色指定）")
          .Dialog<CColorFilterDlg>(Mode(1))
          .Engine([](CQvImage& img, const CColorFilterDlg& dlg) {
            img.TwoColorFilter(dlg.m_rgb1.red, dlg.m_rgb1.green, dlg.m_rgb1.blue, dlg.m_rgb2.red, dlg.m_rgb2.green,
                               dlg.m_rgb2.blue);
          }),
      EffectRow(32981, "OnSingleHueFilter", "カラーフィルタ（単一色相）")
          .Dialog<CHueFilterDlg>()
          .Engine([](CQvImage& img, const CHueFilterDlg& dlg) { img.SingleHueFilter(AsShort(dlg.m_nHue)); }),
      EffectRow(33039, "OnColorStripesHorizontal", "ストライプ（水平）")
          .ColourChooser("stripe1")
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.ColorStripesHorizontal(c.m_crColor); }),
      EffectRow(33040, "OnColorStripesVertical", "ストライプ（垂直）")
          .ColourChooser("stripe2")
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.ColorStripesVertical(c.m_crColor); }),
      EffectRow(33041, "OnColorFilterHigh", "カラーフィルタ（高濃度）")
          .ColourChooser("stripe3")
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.ColorFilterHigh(c.m_crColor); }),
      EffectRow(33042, "OnColorFilterLow", "カラーフィルタ（低濃度）")
          .ColourChooser("stripe4")
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.ColorFilterLow(c.m_crColor); }),
      EffectRow(33046, "OnColorFilterMedium", "カラーフィルタ（中濃度）")
          .ColourChooser("stripe5")
          .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.ColorFilterMedium(c.m_crColor); }),
  };
}

}  // namespace effects
