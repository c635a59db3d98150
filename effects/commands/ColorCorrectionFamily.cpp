// Colour-correction commands: hue and saturation, colour balance, histogram
// stretch, gamma, inversion, greyscale, contrast, brightness, posterization
// and two-tone on the whole image, and the two hidden commands that colour
// the over layer in composition mode (silent: no status text, range or
// history line). Progress range 2 x height throughout.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CColorAdjustDlg.h"
#include "effects/dialogs/CHistogramDlg.h"
#include "effects/dialogs/CToneDlg.h"

namespace effects {

EffectCommandList ColorCorrectionFamily() {
  return {
      EffectRow(32803, "OnHueSaturation", "色相・彩度")
          .Dialog<CColorAdjustDlg>(Mode(3))
          .Engine([](CQvImage& img, const CColorAdjustDlg& dlg) {
            img.ChangeHSB(AsShort(dlg.m_nValue1), AsShort(dlg.m_nValue2), AsShort(dlg.m_nValue3));
          }),
      EffectRow(32805, "OnColorBalance", "カラーバランス")
          .Dialog<CColorAdjustDlg>(Mode(1))
          .Engine([](CQvImage& img, const CColorAdjustDlg& dlg) {
            img.ChangeRGB(AsShort(dlg.m_nValue1), AsShort(dlg.m_nValue2), AsShort(dlg.m_nValue3));
          }),
      EffectRow(32806, "OnOverCMYAdjust", "")
          .Dialog<CColorAdjustDlg>(Mode(2))
          .CompositionSilent()
          .Engine([](CQvImage& img, const CColorAdjustDlg& dlg) {
            img.ChangeCMYToOver(AsShort(dlg.m_nValue1), AsShort(dlg.m_nValue2), AsShort(dlg.m_nValue3));
          }),
      EffectRow(32808, "OnOverAverageColor", "")
          .Dialog<CColorAdjustDlg>(Mode(4))
          .CompositionSilent()
          .Engine([](CQvImage& img, const CColorAdjustDlg& dlg) {
            img.ColorAverageToOver(LowByte(dlg.m_nValue1), LowByte(dlg.m_nValue2), LowByte(dlg.m_nValue3));
          }),
      EffectRow(32830, "OnHistogramCorrection", "ヒストグラム補正")
          .Dialog<CHistogramDlg>()
          .Engine([](CQvImage& img, const CHistogramDlg& dlg) {
            img.MapLevels(0.0f, 255.0f, static_cast<float>(dlg.m_nMin), static_cast<float>(dlg.m_nMax),
                          dlg.m_nChannel);
          }),
      EffectRow(32831, "OnGammaCorrection", "ガンマ補正")
          .Dialog<CColorAdjustDlg>(Mode(5))
          .Engine([](CQvImage& img, const CColorAdjustDlg& dlg) {
            img.CorrectGamma(Tenths(dlg.m_nValue1), Tenths(dlg.m_nValue2), Tenths(dlg.m_nValue3));
          }),
      EffectRow(32832, "OnInvert", "反転").Engine([](CQvImage& img) { img.Invert(); }),
      EffectRow(32833, "OnGrayscale", "グレースケール").Engine([](CQvImage& img) { img.ToGrayscale(); }),
      // A larger value narrows the input range from both ends: a stronger contrast.
      EffectRow(32834, "OnContrast", "コントラスト")
          .Dialog<CToneDlg>(Mode(1))
          .Engine([](CQvImage& img, const CToneDlg& dlg) {
            const float v = static_cast<float>(dlg.m_nValue);
            img.MapLevels(0.0f, 255.0f, v, 255.0f - v, 0);
          }),
      EffectRow(32835, "OnBrightness", "明るさ")
          .Dialog<CToneDlg>(Mode(2))
          .Engine([](CQvImage& img, const CToneDlg& dlg) { img.ChangeBrightness(AsShort(dlg.m_nValue)); }),
      EffectRow(32836, "OnPosterize", "ポスタリゼーション")
          .Dialog<CToneDlg>(Mode(3))
          .Engine([](CQvImage& img, const CToneDlg& dlg) { img.Posterize(dlg.m_nValue); }),
      EffectRow(32837, "OnTwoTone", "二階調")
          .Dialog<CToneDlg>(Mode(4))
          .Engine([](CQvImage& img, const CToneDlg& dlg) { img.TwoTone(dlg.m_nValue); }),
  };
}

}  // namespace effects
