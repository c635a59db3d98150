// Glass, light, texture and art commands: the glass effect, the square
// pyramid, block glass and the three cut glasses (on the spray dialog), the
// four light diffusions, the two light sources, grey and colour
// metal, molten metal, illustration, painting and Japanese paper. Angles go
// to the engine in radians, thresholds as their low byte, gloss sliders as
// 80 minus the value. Molten metal and Japanese paper make their own layer
// copies: molten metal smooths the over layer with the 11 x 11 pyramid (the
// kernel builders' own, which the glow previews use) and maps the result
// through the metal curve; Japanese paper sprays the picture and paints the
// sprayed picture.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CGlassEffectDlg.h"
#include "effects/dialogs/CJapanesePaperDlg.h"
#include "effects/dialogs/CLightCloudDlg.h"
#include "effects/dialogs/CLightCrossDlg.h"
#include "effects/dialogs/CLightLineDlg.h"
#include "effects/dialogs/CLightSnowDlg.h"
#include "effects/dialogs/CLightSourceDlg.h"
#include "effects/dialogs/CLiquidDlg.h"
#include "effects/dialogs/CMetalDlg.h"
#include "effects/dialogs/CPaintingDlg.h"
#include "effects/dialogs/CPyramidDlg.h"
#include "effects/dialogs/CSprayEffectDlg.h"
#include "effects/engine/EffectKernels.h"

namespace effects {

namespace {

// Degrees as a double, times pi, then times 1/180.
double Radians(int degrees) { return static_cast<double>(degrees) * 3.14159265358979 * 0.005555555555555556; }

// 80 minus a gloss slider: the glossiest setting gives the weakest curve.
int Depth(int gloss) { return 80 - gloss; }

// The over layer takes the pixels and is smoothed once per softness step;
// it becomes the base layer, which the metal operation maps into the
// pixels. Rows that need the pixels layer do nothing without one.
void MoltenMetal(CQvImage& img, const CLiquidDlg& d, bool grey) {
  img.SnapshotOver();
  const kernels::Kernel pyramid = kernels::BlurPyramid(5);
  for (int pass = 0; pass < d.m_nSoftness; ++pass) img.ConvolveOver(pyramid.Data(), pyramid.size, pyramid.divisor);
  img.OverToBase();
  img.FreeOver();
  if (grey)
    img.MetalGray(Depth(d.m_nGloss));
  else
    img.MetalColor(Depth(d.m_nGloss));
  img.FreeBase();
}

EffectCommand MoltenMetalRow(UINT id, const char* handler, const char* text, int mode, int extraHeights) {
  return EffectRow(id, handler, text)
      .Dialog<CLiquidDlg>(Mode(mode))
      .Range([extraHeights](const CQvImage& img, const CLiquidDlg& d) {
        return (d.m_nSoftness + extraHeights) * img.height;
      })
      .Variants(kOwnLayerSteps)
      .Needs(kNeedsPixels)
      .Engine([mode](CQvImage& img, const CLiquidDlg& d) { MoltenMetal(img, d, mode == 0); });
}

// The centre, the spread before the size, the colour's red, green, blue.
EffectCommand LightSourceRow(UINT id, const char* handler, const char* text, int mode,
                             void (CQvImage::*light)(int, int, int, int, BYTE, BYTE, BYTE)) {
  return EffectRow(id, handler, text)
      .Dialog<CLightSourceDlg>(Mode(mode))
      .Engine([light](CQvImage& img, const CLightSourceDlg& d) {
        (img.*light)(d.m_nCenterX, d.m_nCenterY, d.m_nSpread, d.m_nSize, d.m_rgbLight.red, d.m_rgbLight.green,
                     d.m_rgbLight.blue);
      });
}

// A glass effect of the spray dialog's mode, given its 半径 slider.
EffectCommand SprayGlassRow(UINT id, const char* handler, const char* text, int mode, void (CQvImage::*glass)(int)) {
  return EffectRow(id, handler, text)
      .Dialog<CSprayEffectDlg>(Mode(mode))
      .Engine([glass](CQvImage& img, const CSprayEffectDlg& d) { (img.*glass)(d.m_nValue1); });
}

}  // namespace

EffectCommandList GlassLightArtFamily() {
  return {
      EffectRow(32866, "OnPainting", "絵画")
          .Dialog<CPaintingDlg>()
          .Engine([](CQvImage& img, const CPaintingDlg& d) { img.PaintArt(d.m_nRadius, d.m_nBrightness); }),
      EffectRow(32867, "OnGlassEffect", "ガラス効果")
          .Dialog<CGlassEffectDlg>()
          .Engine([](CQvImage& img, const CGlassEffectDlg& d) {
            if (d.m_nShape == 1)
              img.GlassEffect2(d.m_nWidth, d.m_nLength);
            else if (d.m_nShape == 2)
              img.GlassEffect3(d.m_nWidth, d.m_nLength);
            else
              img.GlassEffect(d.m_nWidth, d.m_nLength);
          }),
      EffectRow(32868, "OnLightLine", "光の拡散（ライン）")
          .Dialog<CLightLineDlg>()
          .Engine([](CQvImage& img, const CLightLineDlg& d) {
            img.LightLine(d.m_nRadius, Radians(d.m_nAngle), LowByte(d.m_nThreshold));
          }),
      EffectRow(32869, "OnLightCross", "光の拡散（クロス）")
          .Dialog<CLightCrossDlg>()
          .Engine([](CQvImage& img, const CLightCrossDlg& d) {
            img.LightCross(d.m_nRadius, Radians(d.m_nAngle1), Radians(d.m_nAngle2), LowByte(d.m_nThreshold));
          }),
      EffectRow(32870, "OnLightSnow", "光の拡散（スノー）")
          .Dialog<CLightSnowDlg>()
          .Engine([](CQvImage& img, const CLightSnowDlg& d) {
            img.LightSnow(d.m_nRadius, Radians(d.m_nAngle1), Radians(d.m_nAngle2), Radians(d.m_nAngle3),
                          LowByte(d.m_nThreshold));
          }),
      EffectRow(32871, "OnLightCloud", "光の拡散（クラウド）")
          .Dialog<CLightCloudDlg>()
          .Engine([](CQvImage& img, const CLightCloudDlg& d) { img.LightCloud(d.m_nRadius, LowByte(d.m_nThreshold)); }),
      EffectRow(32872, "OnGlassPyramid", "四角錘")
          .Dialog<CPyramidDlg>()
          .Engine([](CQvImage& img, const CPyramidDlg& d) {
            img.GlassPyramid(4 * d.m_nBlockWidth, 4 * d.m_nBlockLength, d.m_nCenterX, d.m_nCenterY);
          }),
      SprayGlassRow(32912, "OnCutGlass", "カットガラス（縦横）", 1, &CQvImage::CutGlass),
      SprayGlassRow(32913, "OnBlockGlass", "ブロックガラス", 2, &CQvImage::BlockGlass),
      SprayGlassRow(33004, "OnCutGlassHorizontal", "カットガラス（水平）", 14, &CQvImage::CutGlassHorizontal),
      SprayGlassRow(33005, "OnCutGlassVertical", "カットガラス（垂直）", 15, &CQvImage::CutGlassVertical),
      LightSourceRow(32909, "OnAddLightSphere", "光源を追加（球体）", 0, &CQvImage::AddLightSphere),
      LightSourceRow(32910, "OnAddLightCrossLaser", "光源を追加（クロスレーザー）", 1, &CQvImage::AddLightCrossLaser),
      EffectRow(32914, "OnMetalGray", "金属（グレー）")
          .Dialog<CMetalDlg>(Mode(1))
          .Range(Heights(3))
          .Engine([](CQvImage& img, const CMetalDlg& d) { img.MetalGray(Depth(d.m_nGloss)); }),
      EffectRow(32922, "OnMetalColor", "金属（カラー）")
          .Dialog<CMetalDlg>(Mode(0))
          .Engine([](CQvImage& img, const CMetalDlg& d) { img.MetalColor(Depth(d.m_nGloss)); }),
      EffectRow(32919, "OnIllustration", "イラスト")
          .Dialog<CLiquidDlg>(Mode(2))
          .Range(Heights(3))
          .Engine([](CQvImage& img, const CLiquidDlg& d) { img.Illustration(Depth(d.m_nGloss), d.m_nSoftness); }),
      MoltenMetalRow(32917, "OnMoltenMetalGray", "溶けた金属（グレー）", 0, 3),
      MoltenMetalRow(32918, "OnMoltenMetalColor", "溶けた金属（カラー）", 1, 2),
      EffectRow(32936, "OnJapanesePaper", "和紙")
          .Dialog<CJapanesePaperDlg>()
          .Range([](const CQvImage& img, const CJapanesePaperDlg& d) { return (d.m_nRadius + 5) * img.height; })
          .Variants(kOwnLayerSteps)
          .Engine([](CQvImage& img, const CJapanesePaperDlg& d) {
            img.BackupPixels();
            img.Spray(d.m_nRoughness);
            img.BackupPixels();
            img.PaintArt(d.m_nRadius, d.m_nBrightness);
            img.FreeBase();
          }),
  };
}

}  // namespace effects
