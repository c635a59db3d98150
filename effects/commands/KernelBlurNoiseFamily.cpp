// Kernel, blur, noise and neighbourhood commands: blur, sharpen, the custom
// kernel, strong and flowing blur, the shakes, added and removed noise and
// the brightness maximum and minimum. The convolution kernels come from the
// builders the dialog previews use (effects/engine/EffectKernels.h), laid
// out in the stored row order the image's convolution reads, so each acts
// on the picture as its dialog shows it.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CAddNoiseDlg.h"
#include "effects/dialogs/CBlurDlg.h"
#include "effects/dialogs/CCustomFilterDlg.h"
#include "effects/dialogs/CEnhanceDlg.h"
#include "effects/dialogs/CMinMaxFilterDlg.h"
#include "effects/dialogs/CShakeDirectionDlg.h"
#include "effects/dialogs/CShakeOffsetDlg.h"
#include "effects/engine/EffectKernels.h"

namespace effects {

namespace {

using kernels::RowOrder;

void Convolve(CQvImage& img, const kernels::Kernel& k) {
  if (!k.Empty()) img.Convolve(k.Data(), k.size, k.divisor);
}

void ConvolveOver(CQvImage& img, const kernels::Kernel& k, int passes) {
  if (k.Empty()) return;
  for (int i = 0; i < passes; ++i) img.ConvolveOver(k.Data(), k.size, k.divisor);
}

// m_nStrength + 1 passes of the largest pyramid over a copy of the pixels in
// the over layer, taken back into the pixels; no base copy.
void StrongBlur(CQvImage& img, int strength) {
  img.SnapshotOver();
  ConvolveOver(img, kernels::BlurPyramid(5), strength + 1);
  img.RestoreFromOver();
  img.FreeOver();
}

// m_nValue2 + 1 passes of the line of direction m_nValue1 over a copy of the
// picture in the over layer, taken back into the pixels. It starts from the
// flow's base copy, made before the operation text is shown, and frees it
// itself.
void FlowBlur(CQvImage& img, int direction, int strength) {
  img.BaseToOver();
  ConvolveOver(img, kernels::FlowLine(direction, RowOrder::kStored), strength + 1);
  img.FreeBase();
  img.RestoreFromOver();
  img.FreeOver();
}

void AddNoise(CQvImage& img, const CAddNoiseDlg& dlg) {
  const BYTE* rgb = dlg.m_rgbNoise;
  if (dlg.m_nDistribution == 0)
    img.AddGridNoise(rgb[0], rgb[1], rgb[2], dlg.m_nCoarseness, dlg.m_nCoarseness, dlg.m_nSize, dlg.m_nSize);
  else if (dlg.m_nDistribution == 1)
    img.AddRandomNoise(rgb[0], rgb[1], rgb[2], dlg.m_nSize, dlg.m_nSize, dlg.m_nCoarseness);
}

bool IsShape(int shape) { return shape >= 0 && shape <= 8; }

}  // namespace

EffectCommandList KernelBlurNoiseFamily() {
  return {
      // Composition mode's disc blur of the base layer as it stands.
      EffectRow(32774, "OnDiscBlur", "")
          .LayerTool(kNeedsBase, LayerRepaint::AllViews)
          .Engine([](CQvImage& img) { Convolve(img, kernels::Disc9()); }),
      EffectRow(32809, "OnBlur", "ぼかし")
          .Dialog<CBlurDlg>([](CBlurDlg& dlg) { dlg.m_mode = 1; })
          .Engine([](CQvImage& img, const CBlurDlg& dlg) { Convolve(img, kernels::BlurPyramid(dlg.m_nStrength)); }),
      EffectRow(32818, "OnSharpen", "シャープ")
          .Dialog<CBlurDlg>([](CBlurDlg& dlg) { dlg.m_mode = 2; })
          .Engine([](CQvImage& img, const CBlurDlg& dlg) { Convolve(img, kernels::Sharpen(dlg.m_nStrength)); }),
      EffectRow(32820, "OnCustomFilter", "カスタムフィルタ")
          .Dialog<CCustomFilterDlg>()
          .Engine([](CQvImage& img, const CCustomFilterDlg& dlg) {
            Convolve(img, kernels::CustomGrid(dlg.m_nKernel, dlg.m_nWeight, RowOrder::kStored));
          }),
      EffectRow(32822, "OnStrongBlur", "ぼかし強")
          .Dialog<CBlurDlg>([](CBlurDlg& dlg) { dlg.m_mode = 3; })
          .Range([](const CQvImage& img, const CBlurDlg& dlg) { return (dlg.m_nStrength + 2) * img.height; })
          .Variants(kOwnLayerSteps)
          .Needs(kNeedsPixels)
          .Engine([](CQvImage& img, const CBlurDlg& dlg) { StrongBlur(img, dlg.m_nStrength); }),
      EffectRow(32823, "OnFlowBlur", "流れるように")
          .Dialog<CEnhanceDlg>([](CEnhanceDlg& dlg) { dlg.m_mode = 5; })
          .Range([](const CQvImage& img, const CEnhanceDlg& dlg) { return (dlg.m_nValue2 + 2) * img.height; })
          .Needs(kNeedsPixels)
          .Engine([](CQvImage& img, const CEnhanceDlg& dlg) { FlowBlur(img, dlg.m_nValue1, dlg.m_nValue2); }),
      // The shake with a full mask, in composition mode.
      EffectRow(32824, "OnShakeMasked", "ぶれ")
          .Dialog<CShakeDirectionDlg>()
          .Range(Heights(10))
          .Composition()
          .Engine([](CQvImage& img, const CShakeDirectionDlg& dlg) {
            Convolve(img, kernels::Shake(dlg.m_nDirection, RowOrder::kStored));
          }),
      EffectRow(32842, "OnAddNoise", "ノイズを加える")
          .Dialog<CAddNoiseDlg>()
          .Range(Heights(3))
          .Engine([](CQvImage& img, const CAddNoiseDlg& dlg) { AddNoise(img, dlg); }),
      // Shows the add-noise dialog, then adds yellow 3 x 3 dots at one place
      // in a hundred to the base layer as it stands, whatever was chosen.
      EffectRow(32843, "OnAddNoiseTest", "")
          .Dialog<CAddNoiseDlg>()
          .LayerTool(kNeedsBase, LayerRepaint::None)
          .Engine([](CQvImage& img) { img.AddRandomNoise(255, 255, 0, 3, 3, 100); }),
      EffectRow(32844, "OnRemoveNoise", "ノイズを除去").Engine([](CQvImage& img) { img.RemoveNoise(); }),
      EffectRow(32853, "OnShake", "ぶれ")
          .Dialog<CShakeOffsetDlg>()
          .Engine([](CQvImage& img, const CShakeOffsetDlg& dlg) { img.ShakeBlur(dlg.m_nOffsetX, dlg.m_nOffsetY); }),
      EffectRow(32855, "OnBrightnessMax", "明るさの最大値")
          .Dialog<CMinMaxFilterDlg>([](CMinMaxFilterDlg& dlg) { dlg.m_mode = 0; })
          .Engine([](CQvImage& img, const CMinMaxFilterDlg& dlg) {
            if (IsShape(dlg.m_nShape)) img.BrightnessMax(dlg.m_nRadius, dlg.m_nShape);
          }),
      EffectRow(32856, "OnBrightnessMin", "明るさの最小値")
          .Dialog<CMinMaxFilterDlg>([](CMinMaxFilterDlg& dlg) { dlg.m_mode = 1; })
          .Engine([](CQvImage& img, const CMinMaxFilterDlg& dlg) {
            if (IsShape(dlg.m_nShape)) img.BrightnessMin(dlg.m_nRadius, dlg.m_nShape);
          }),
  };
}

}  // namespace effects
