// Pile, random-tile and brightness-pile commands: each runs the pile dialog
// in its mode, then the routine its direction and gloss choice select, with
// the arguments formed from the dialog (preview::PileCallFor, which the
// dialog's preview uses too). Vertical strands take width plus height as
// their progress range.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CPileDlg.h"
#include "effects/previews/PilePreview.h"

namespace effects {

namespace {

EffectCommand PileRow(UINT id, const char* handler, const char* text, int mode) {
  const bool vertical = mode % 4 >= 2;
  return EffectRow(id, handler, text)
      .Dialog<CPileDlg>([mode](CPileDlg& d) { d.m_mode = mode; })
      .Range([vertical](const CQvImage& img) { return vertical ? img.width + img.height : 2 * img.height; })
      .Engine([](CQvImage& img, const CPileDlg& d) {
        const preview::PileCall call = preview::PileCallFor(d.m_mode, d.m_nGloss, d.m_nLength, d.m_nThickness, d.m_nContrast);
        if (call.routine) (img.*call.routine)(call.length, call.step, call.band, call.brighten);
      });
}

}  // namespace

EffectCommandList PileFamily() {
  return {
      PileRow(33003, "OnPileLeftToRight", "パイル（左から右へ）", 0),
      PileRow(33008, "OnPileRightToLeft", "パイル（右から左へ）", 1),
      PileRow(33009, "OnPileTopToBottom", "パイル（上から下へ）", 2),
      PileRow(33010, "OnPileBottomToTop", "パイル（下から上へ）", 3),
      PileRow(33011, "OnRandomTileLeftToRight", "ランダムタイル（左から右へ）", 4),
      PileRow(33012, "OnRandomTileRightToLeft", "ランダムタイル（右から左へ）", 5),
      PileRow(33013, "OnRandomTileTopToBottom", "ランダムタイル（上から下へ）", 6),
      PileRow(33014, "OnRandomTileBottomToTop", "ランダムタイル（下から上へ）", 7),
      PileRow(33052, "OnBrightnessPileLeftToRight", "明るさパイル（左から右へ）", 8),
      PileRow(33053, "OnBrightnessPileRightToLeft", "明るさパイル（右から左へ）", 9),
      PileRow(33054, "OnBrightnessPileTopToBottom", "明るさパイル（上から下へ）", 10),
      PileRow(33055, "OnBrightnessPileBottomToTop", "明るさパイル（下から上へ）", 11),
  };
}

}  // namespace effects
