// Geometry commands: the three flips, the quarter and half turns, resizing,
// clean reduction, the two rolls, the three half flips and the three
// reduced-image compositions. The commands that can change the picture's
// size re-fit the main view; the flow then makes the cut image follow the
// new size. A size-changing operation that could not get the layer of its
// result leaves its base layer in place: the row answers false, so the user
// is told and no step is recorded.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CCleanReduceDlg.h"
#include "effects/dialogs/CResizeDlg.h"
#include "effects/dialogs/CRollDlg.h"
#include "effects/engine/RollCore.h"
#include "model/document/CPointSensitivityDlg.h"

namespace effects {

namespace {

// After a size-changing operation: its new picture is in place, which
// frees the base layer of the old size.
bool SizeChanged(const CQvImage& img) { return img.basePixels == nullptr; }

// A roll of a picture too small for a radius of 1 leaves it as it is.
template <class Roll>
bool RollBy(CQvImage& img, int length, const CRollDlg& d, Roll roll) {
  if (engine::RollRadius(length) < 1) return true;
  (img.*roll)(engine::RollShading(d.m_nShift, length), engine::RollTurn(d.m_nAngle, length));
  return SizeChanged(img);
}

int WidthPlusHeight(const CQvImage& img) { return img.width + img.height; }

// The image's size as the dialog's starting width and height.
template <class Dlg>
void StartAtImageSize(const CQvImage& img, Dlg& dlg) {
  dlg.m_nWidth = img.width;
  dlg.m_nHeight = img.height;
}

}  // namespace

EffectCommandList GeometryFamily() {
  return {
      EffectRow(32873, "OnFlipVertical", "垂直方向に反転").Engine([](CQvImage& img) { img.FlipVertical(); }),
      EffectRow(32874, "OnFlipHorizontal", "水平方向に反転").Engine([](CQvImage& img) { img.FlipHorizontal(); }),
      EffectRow(32875, "OnFlipBoth", "水平・垂直に反転").Engine([](CQvImage& img) { img.FlipBoth(); }),
      EffectRow(32967, "OnRotateClockwise90", "時計回りに90度回転")
          .Range(WidthPlusHeight)
          .Variants(kReFit)
          .Engine([](CQvImage& img) { img.RotateClockwise90(); }),
      EffectRow(32968, "OnRotateCounterClockwise90", "反時計回りに90度回転")
          .Range(WidthPlusHeight)
          .Variants(kReFit)
          .Engine([](CQvImage& img) { img.RotateCounterClockwise90(); }),
      EffectRow(32969, "OnRotate180", "180度回転").Engine([](CQvImage& img) { img.Rotate180(); }),
      // The progress range is twice the new height.
      EffectRow(33006, "OnResize", "拡大・縮小")
          .Dialog<CResizeDlg>([](const CQvImage& img, CResizeDlg& dlg) {
            dlg.m_mode = 0;
            StartAtImageSize(img, dlg);
          })
          .Range([](const CResizeDlg& d) { return 2 * d.m_nHeight; })
          .Variants(kReFit)
          .Engine([](CQvImage& img, const CResizeDlg& d) {
            if (d.m_nInterpolation == 0)
              img.ResizeNearest(d.m_nWidth, d.m_nHeight);
            else
              img.ResizeBilinear(d.m_nWidth, d.m_nHeight);
            return SizeChanged(img);
          }),
      // The colour is always passed: white unless another was picked.
      EffectRow(33007, "OnShrinkClean", "綺麗に縮小")
          .Dialog<CCleanReduceDlg>(StartAtImageSize<CCleanReduceDlg>)
          .Range([](const CCleanReduceDlg& d) { return 2 * d.m_nHeight; })
          .Variants(kReFit)
          .Engine([](CQvImage& img, const CCleanReduceDlg& d) {
            img.ShrinkClean(d.m_nWidth, d.m_nHeight, d.m_crIgnore);
            return SizeChanged(img);
          }),
      EffectRow(33015, "OnRollHorizontal", "ロール（水平）")
          .Dialog<CRollDlg>(Mode(1))
          .Variants(kReFit)
          .Engine([](CQvImage& img, const CRollDlg& d) { return RollBy(img, img.width, d, &CQvImage::RollHorizontal); }),
      // Twice the height of the result.
      EffectRow(33016, "OnRollVertical", "ロール（垂直）")
          .Dialog<CRollDlg>(Mode(2))
          .Range([](const CQvImage& img) { return 4 * engine::RollRadius(img.height); })
          .Variants(kReFit)
          .Engine([](CQvImage& img, const CRollDlg& d) { return RollBy(img, img.height, d, &CQvImage::RollVertical); }),
      EffectRow(33043, "OnMirrorHalfHorizontal", "水平に半分を反転")
          .Engine([](CQvImage& img) { img.MirrorHalfHorizontal(); }),
      EffectRow(33044, "OnMirrorHalfVertical", "垂直に半分を反転").Engine([](CQvImage& img) { img.MirrorHalfVertical(); }),
      EffectRow(33045, "OnMirrorHalfBoth", "水平・垂直に半分を反転").Engine([](CQvImage& img) { img.MirrorHalfBoth(); }),
      // The insertion-sensitivity dialog lends its slider as the reduction
      // factor (and stores it as the sensitivity).
      EffectRow(33056, "OnShrinkWoven", "縮小画像（織り込む）")
          .Dialog<CPointSensitivityDlg>(Mode(1))
          .Engine([](CQvImage& img, const CPointSensitivityDlg& d) { img.ShrinkWoven(d.m_nSensitivity); }),
      EffectRow(33057, "OnShrinkTranslucent", "縮小画像（半透明）")
          .Dialog<CPointSensitivityDlg>(Mode(1))
          .Engine([](CQvImage& img, const CPointSensitivityDlg& d) { img.ShrinkTranslucent(d.m_nSensitivity); }),
      EffectRow(33058, "OnShrinkKaleidoscope", "縮小画像（万華鏡）")
          .Dialog<CPointSensitivityDlg>(Mode(1))
          .Engine([](CQvImage& img, const CPointSensitivityDlg& d) { img.ShrinkKaleidoscope(d.m_nSensitivity); }),
  };
}

}  // namespace effects
