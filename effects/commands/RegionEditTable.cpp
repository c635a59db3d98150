// The region edits (inside the cut polygon) and the quick fixes (the whole
// cut image): their dialogs and modes, the profile values they write, their
// engine calls and their history lines. The flow is RegionEditFlow.cpp.
#include <string>

#include "effects/commands/RegionEditCommand.h"
#include "effects/dialogs/CBlurDlg.h"
#include "effects/dialogs/CColorAdjustDlg.h"
#include "effects/dialogs/CEnhanceDlg.h"
#include "effects/dialogs/CMosaicDlg.h"
#include "effects/dialogs/CSprayEffectDlg.h"
#include "effects/engine/EffectKernels.h"
#include "platform/ui/Profile.h"

namespace effects {

namespace {

void WriteTileSize(const CMosaicDlg& d) {
  ui::WriteProfileInt("mosaic", "tile_width", d.m_nTileWidth);
  ui::WriteProfileInt("mosaic", "tile_length", d.m_nTileLength);
}

// 板チョコ (stagger 1) and レンガ (stagger 2): the one shade value both
// lightens and darkens.
RegionEditCommand TileMosaicRow(UINT id, const char* handler, const char* text, int mode, int stagger) {
  return RegionRow(id, handler, text)
      .Dialog<CMosaicDlg>(Mode(mode))
      .Profile([](const CMosaicDlg& d) {
        WriteTileSize(d);
        ui::WriteProfileInt("mosaic", "tile_depth", d.m_nGapX);
        ui::WriteProfileInt("mosaic", "tile_noutan", d.m_nGapY);
      })
      .Engine([stagger](CQvImage& img, CRgn* region, CRect* box, const CMosaicDlg& d) {
        const short shade = AsShort(d.m_nGapY);
        return img.RegionTileMosaic(region, box, d.m_nTileWidth, d.m_nTileLength, d.m_nGapX, shade, shade, stagger);
      });
}

// The gaussian blurs inside the polygon share the whole-image blur's radius.
template <class Blur>
RegionEditCommand BlurRow(UINT id, const char* handler, const char* text, int mode, Blur blur) {
  return RegionRow(id, handler, text)
      .Dialog<CBlurDlg>(Mode(mode))
      .Profile([](const CBlurDlg& d) { ui::WriteProfileInt("bokashi", "gauss_ar", d.m_nStrength); })
      .Engine([blur](CQvImage& img, CRgn* region, CRect* box, const CBlurDlg& d) {
        return (img.*blur)(region, box, static_cast<double>(d.m_nStrength));
      });
}

// The enhancement dialog's line: the name, then the text of slider 1066
// labelled 効果 and the text of slider 1067 labelled 強度 (the reverse of
// the labels the dialog shows beside them).
auto EnhanceLine(const char* name) {
  const std::string text = name;
  return [text](const CEnhanceDlg& d) {
    return text + " ( 効果：" + d.m_strValue1 + " , 強度：" + d.m_strValue2 + " )";
  };
}

auto ColourAdjustLine(const char* name) {
  const std::string text = name;
  return [text](const CColorAdjustDlg& d) { return text + " ( 効果：" + d.m_strValue + " )"; };
}

RegionEditCommand BrightnessVividnessRow(UINT id, const char* handler, const char* name, int mode) {
  return QuickFixRow(id, handler)
      .Dialog<CColorAdjustDlg>(Mode(mode))
      .History(ColourAdjustLine(name))
      .Engine([](CQvImage& img, const CColorAdjustDlg& d) {
        return img.RetouchBrightnessVividness(AsShort(d.m_nValue1), AsShort(d.m_nValue2), AsShort(d.m_nValue3));
      });
}

// 美肌 and イラスト: the window radius and the strength of the pull to the median.
RegionEditCommand MedianRow(UINT id, const char* handler, const char* name, int mode) {
  return QuickFixRow(id, handler)
      .Dialog<CEnhanceDlg>(Mode(mode))
      .History(EnhanceLine(name))
      .Engine([](CQvImage& img, const CEnhanceDlg& d) {
        return img.RetouchMedian(d.m_nValue1, static_cast<double>(d.m_nValue2));
      });
}

RegionEditCommandList MakeRows() {
  return {
      // ---- inside the cut polygon
      RegionRow(33127, "OnRegionMosaic", "ノーマルモザイク")
          .Dialog<CMosaicDlg>(Mode(1))
          .Profile(WriteTileSize)
          .Engine([](CQvImage& img, CRgn* region, CRect* box, const CMosaicDlg& d) {
            return img.RegionMosaic(region, box, d.m_nTileWidth, d.m_nTileLength);
          }),
      RegionRow(33134, "OnRegionShiftedMosaic", "横ずらしモザイク")
          .Dialog<CMosaicDlg>(Mode(2))
          .Profile(WriteTileSize)
          .Engine([](CQvImage& img, CRgn* region, CRect* box, const CMosaicDlg& d) {
            return img.RegionShiftedMosaic(region, box, d.m_nTileWidth, d.m_nTileLength, 0, 0);
          }),
      RegionRow(33135, "OnRegionGlimpseMosaic", "見えそうで見えないモザイク")
          .Dialog<CMosaicDlg>(Mode(3))
          .Profile([](const CMosaicDlg& d) {
            WriteTileSize(d);
            ui::WriteProfileInt("mosaic", "zurashi_width", d.m_nGapX);
            ui::WriteProfileInt("mosaic", "zurashi_length", d.m_nGapY);
          })
          .Engine([](CQvImage& img, CRgn* region, CRect* box, const CMosaicDlg& d) {
            return img.RegionShiftedMosaic(region, box, d.m_nTileWidth, d.m_nTileLength, d.m_nGapX, d.m_nGapY);
          }),
      TileMosaicRow(33136, "OnRegionChocolateMosaic", "板チョコモザイク", 4, 1),
      TileMosaicRow(33137, "OnRegionBrickMosaic", "レンガモザイク", 5, 2),
      // The chooser writes its colour to the profile as soon as it is accepted.
      RegionRow(33129, "OnRegionFillColor", "指定色で塗りつぶし")
          .ColourChooser("nuritubushi")
          .Engine([](CQvImage& img, CRgn* region, CRect* box, const ColourChooserDialog& c) {
            return img.RegionFillColor(region, box, static_cast<int>(c.m_crColor));
          }),
      RegionRow(33130, "OnRegionInvert", "反転").Engine([](CQvImage& img, CRgn* region, CRect* box) {
        return img.RegionInvert(region, box);
      }),
      RegionRow(33131, "OnRegionFillBestColor", "最適色で塗りつぶし")
          .Engine([](CQvImage& img, CRgn* region, CRect* box) { return img.RegionFillBestColor(region, box); }),
      RegionRow(33138, "OnRegionSpray", "スプレー")
          .Dialog<CSprayEffectDlg>(Mode(0))
          .Profile([](const CSprayEffectDlg& d) { ui::WriteProfileInt("spray", "delta", d.m_nValue1); })
          .Engine([](CQvImage& img, CRgn* region, CRect* box, const CSprayEffectDlg& d) {
            return img.RegionSpray(region, box, d.m_nValue1);
          }),
      BlurRow(33143, "OnRegionBlur", "ぼかし", 4, &CQvImage::RegionBlur),
      BlurRow(33139, "OnRegionBlurHorizontal", "水平ぼかし", 5, &CQvImage::RegionBlurHorizontal),
      BlurRow(33140, "OnRegionBlurVertical", "垂直ぼかし", 6, &CQvImage::RegionBlurVertical),

      // ---- the whole cut image
      QuickFixRow(33113, "OnQuickFocus")
          .Dialog<CEnhanceDlg>(Mode(4))
          .History(EnhanceLine("ピント修正"))
          .Engine([](CQvImage& img, const CEnhanceDlg& d) {
            const kernels::Kernel k = kernels::Focus(d.m_nValue1);
            return img.CorrectFocus(k.Data(), k.size, k.divisor, d.m_fAmount);
          }),
      // The blur shows in the cut image but is no edit to confirm.
      QuickFixRow(33114, "OnQuickBlur")
          .Dialog<CBlurDlg>(Mode(4))
          .RecordsNothing()
          .Engine([](CQvImage& img, const CBlurDlg& d) { return img.RetouchBlur(static_cast<double>(d.m_nStrength)); }),
      QuickFixRow(33115, "OnQuickDetail")
          .Dialog<CEnhanceDlg>(Mode(6))
          .History(EnhanceLine("精細"))
          .Engine([](CQvImage& img, const CEnhanceDlg& d) {
            return img.RetouchDetail(static_cast<double>(d.m_nValue1), d.m_fAmount);
          }),
      MedianRow(33116, "OnQuickSkin", "美肌", 7),
      MedianRow(33117, "OnQuickIllustration", "イラスト", 8),
      BrightnessVividnessRow(33118, "OnQuickBrightness", "明るさ", 6),
      BrightnessVividnessRow(33119, "OnQuickVividness", "鮮やかさ", 7),
      // The slider sets how far a pixel may stray from its medians: 256 - value.
      QuickFixRow(33123, "OnQuickNoiseRemoval")
          .Dialog<CEnhanceDlg>(Mode(9))
          .History(EnhanceLine("ノイズ除去"))
          .Engine([](CQvImage& img, const CEnhanceDlg& d) {
            return img.RetouchNoiseRemoval(d.m_nValue1, 256.0 - d.m_nValue2);
          }),
  };
}

}  // namespace

const RegionEditCommandList& AllRegionEditCommands() {
  static const RegionEditCommandList rows = MakeRows();
  return rows;
}

}  // namespace effects
