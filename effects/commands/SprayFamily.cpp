// Spray, line, art, random mosaic, noise, edge, texture, blur and outline
// commands: twenty-five run the spray dialog in the mode of their effect,
// the spray move runs its own dialog, and two edge commands run at once.
// The dialogs' values reach the engine unchanged.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CSprayEffectDlg.h"
#include "effects/dialogs/CSprayMoveDlg.h"

namespace effects {

namespace {

// A row that runs the spray dialog in the given mode.
template <class Engine>
EffectCommand SprayRow(UINT id, const char* handler, const char* text, int mode, Engine engine,
                       int heights = 2, unsigned variants = 0) {
  // The mode is captured by value and written into the spray dialog's m_mode before the dialog
  // runs, so one dialog class serves every effect here. Most rows keep the default Heights(2) and
  // Variants(0). The four glow rows pass Heights(9) and kOwnLayerSteps. For example,
  // SprayRow(32911, …, 0, engine) gives a spray dialog in mode 0 whose engine call is the given
  // lambda.
  return EffectRow<>(id, handler, text)
      .template Dialog<CSprayEffectDlg>([mode](CSprayEffectDlg& d) { d.m_mode = mode; })
      .Range(Heights(heights))
      .Variants(variants)
      .Engine(engine);
}

using Dlg = CSprayEffectDlg;

}  // namespace

// Each call builds and returns a new list of rows.
EffectCommandList SprayFamily() {
  // These engines return nothing. The vertical-lines row uses its own range, the image's width
  // plus height, so a 640x480 picture gives 1120 where the other rows use Heights. The two black-
  // and white-base edge rows have no dialog and take no values.
  return {
      SprayRow(32911, "OnSprayEven", "スプレー（均等）", 0, [](CQvImage& i, const Dlg& d) { i.Spray(d.m_nValue1); }),
      SprayRow(32989, "OnSandPainting", "砂絵", 3, [](CQvImage& i, const Dlg& d) { i.SandPainting(d.m_nValue1); }),
      SprayRow(32990, "OnSprayHorizontal", "スプレー（水平）", 4,
               [](CQvImage& i, const Dlg& d) { i.SprayHorizontal(d.m_nValue1); }),
      SprayRow(32991, "OnSprayVertical", "スプレー（垂直）", 5,
               [](CQvImage& i, const Dlg& d) { i.SprayVertical(d.m_nValue1); }),
      SprayRow(32992, "OnSprayUpRight", "スプレー（右上がり）", 6,
               [](CQvImage& i, const Dlg& d) { i.SprayUpRight(d.m_nValue1); }),
      SprayRow(32993, "OnSprayUpLeft", "スプレー（左上がり）", 7,
               [](CQvImage& i, const Dlg& d) { i.SprayUpLeft(d.m_nValue1); }),
      SprayRow(32994, "OnSprayAngle", "スプレー（任意の角度）", 8,
               [](CQvImage& i, const Dlg& d) { i.SprayAngle(d.m_nValue1, d.m_nValue2); }),
      EffectRow(32996, "OnSprayMove", "スプレー（移動）")
          .Dialog<CSprayMoveDlg>()
          .Engine([](CQvImage& i, const CSprayMoveDlg& d) {
            // Directions 0 to 4 pass only the radius.
            switch (d.m_nDirection) {
              case 0: i.SprayMove0(d.m_nRadius); break;
              case 1: i.SprayMove1(d.m_nRadius); break;
              case 2: i.SprayMove2(d.m_nRadius); break;
              case 3: i.SprayMove3(d.m_nRadius); break;
              case 4: i.SprayMove4(d.m_nRadius); break;
              // Only direction 5 reads m_ptCenter, passing its x and y after the radius.
              case 5: i.SprayMove5(d.m_nRadius, d.m_ptCenter.x, d.m_ptCenter.y); break;
              // A direction outside 0 .. 5 makes no spray call, so the image is left as it was.
              default: break;
            }
          }),
      // The lines are the random mosaics with bands one pixel thick.
      SprayRow(32997, "OnLinesHorizontal", "ライン（水平）", 9,
               [](CQvImage& i, const Dlg& d) { i.RandomLinesHorizontal(d.m_nValue1, 1); }),
      EffectRow(32998, "OnLinesVertical", "ライン（垂直）")
          .Dialog<CSprayEffectDlg>([](CSprayEffectDlg& d) { d.m_mode = 10; })
          .Range([](const CQvImage& img) { return img.width + img.height; })
          .Engine([](CQvImage& i, const Dlg& d) { i.RandomLinesVertical(d.m_nValue1, 1); }),
      SprayRow(33000, "OnOilPainting", "油絵", 11,
               [](CQvImage& i, const Dlg& d) { i.OilPainting(d.m_nValue1, d.m_nValue2); }),
      SprayRow(33001, "OnRandomMosaicHorizontal", "ランダム（横）", 12,
               [](CQvImage& i, const Dlg& d) { i.RandomLinesHorizontal(d.m_nValue1, d.m_nValue2); }),
      SprayRow(33002, "OnRandomMosaicVertical", "ランダム（縦）", 13,
               [](CQvImage& i, const Dlg& d) { i.RandomLinesVertical(d.m_nValue1, d.m_nValue2); }),
      SprayRow(33017, "OnFullNoiseColor", "ノイズ（全面カラー）", 16,
               [](CQvImage& i, const Dlg& d) { i.FullNoiseColor(d.m_nValue1); }),
      SprayRow(33018, "OnFullNoiseGray", "ノイズ（全面グレー）", 17,
               [](CQvImage& i, const Dlg& d) { i.FullNoiseGray(d.m_nValue1); }),
      EffectRow(33019, "OnEdgesBlackBase", "エッジ（黒ベース）").Engine([](CQvImage& i) { i.EdgesBlackBase(); }),
      EffectRow(33020, "OnEdgesWhiteBase", "エッジ（白ベース）").Engine([](CQvImage& i) { i.EdgesWhiteBase(); }),
      SprayRow(33021, "OnEdgesShaded", "エッジ（濃淡で描く）", 18,
               [](CQvImage& i, const Dlg& d) { i.EdgesShaded(d.m_nValue1, d.m_nValue2); }),
      SprayRow(33022, "OnEdgesInColor", "エッジ（指定色で描く）", 19,
               [](CQvImage& i, const Dlg& d) { i.EdgesInColor(d.m_nValue1, d.m_crColor); }),
      SprayRow(33047, "OnSandPaintingWhiteBase", "砂絵（単一色・白ベース）", 20,
               [](CQvImage& i, const Dlg& d) { i.SandPaintingWhiteBase(d.m_nValue1, d.m_crColor); }),
      SprayRow(33048, "OnSandPaintingBlackBase", "砂絵（単一色・黒ベース）", 21,
               [](CQvImage& i, const Dlg& d) { i.SandPaintingBlackBase(d.m_nValue1, d.m_crColor); }),
      // The glows copy, spray, blur and free their layers themselves.
      SprayRow(33062, "OnPearl", "パール", 22, [](CQvImage& i, const Dlg& d) { i.Pearl(d.m_nValue1); }, 9,
               kOwnLayerSteps),
      SprayRow(33063, "OnHaze", "もやをかける", 23, [](CQvImage& i, const Dlg& d) { i.Haze(d.m_nValue1); }, 9,
               kOwnLayerSteps),
      SprayRow(33064, "OnDull", "くすませる", 24, [](CQvImage& i, const Dlg& d) { i.Dull(d.m_nValue1); }, 9,
               kOwnLayerSteps),
      SprayRow(33065, "OnSoftGlow", "ほんのり光る", 25, [](CQvImage& i, const Dlg& d) { i.SoftGlow(d.m_nValue1); }, 9,
               kOwnLayerSteps),
      SprayRow(33067, "OnSprayOutline", "スプレー（輪郭）", 26,
               [](CQvImage& i, const Dlg& d) { i.SprayOutline(d.m_nValue1, d.m_nValue2); }),
      SprayRow(33068, "OnEdgesColor", "エッジ（カラーで描く）", 27,
               [](CQvImage& i, const Dlg& d) { i.EdgesColor(d.m_nValue1); }),
      SprayRow(33069, "OnSprayWhite", "スプレー（白く）", 28, [](CQvImage& i, const Dlg& d) { i.SprayWhite(d.m_nValue1); }),
  };
}

}  // namespace effects
