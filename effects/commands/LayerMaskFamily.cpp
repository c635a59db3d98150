// Layer, mask and hidden edge commands: the fill of the effect menu, and the
// commands without a menu entry that work on the layers in composition mode:
// fixed colour tests of the over layer, its disc blur, the mask ramps, the
// base copied into the over layer under a full mask, the lighten-over, and
// five edge and mesh effects of the composition variant. The new solid
// image, which replaces the image, is NewSolidImage.cpp.
//
// The edge and mesh kernels are symmetric top to bottom (EffectKernels.h).
// Two of them are this program's choice: the edge gradient is the 11 x 11
// left-to-right difference of the picture, and the inverted edges are the
// corner kernel's edges inverted, dark lines on white.
#include "effects/commands/EffectCommand.h"
#include "effects/engine/EffectKernels.h"
#include "model/document/CSolidColorDlg.h"
#include "model/document/CSorrelinDoc.h"
#include "views/CSorrelinView.h"

namespace effects {

namespace {

void Convolve(CQvImage& img, const kernels::Kernel& k) { img.Convolve(k.Data(), k.size, k.divisor); }

CSolidColorDlg& SolidColorDialog(CSorrelinDoc& doc) { return *doc.m_dlgSolidColor; }

// A layer tool on the over layer, shown in over display.
EffectRow<> OverTool(UINT id, const char* handler) {
  return std::move(EffectRow(id, handler, "").LayerTool(kNeedsOver, LayerRepaint::VisibleImage, DISPLAY_OVER));
}

// A mask tool, shown in composite display.
EffectRow<> MaskTool(UINT id, const char* handler) {
  return std::move(EffectRow(id, handler, "").LayerTool(0, LayerRepaint::VisibleImage, DISPLAY_COMPOSITE));
}

}  // namespace

EffectCommandList LayerMaskFamily() {
  return {
      EffectRow(32807, "OnFill", "塗りつぶし")
          .BorrowedDialog<CSolidColorDlg>(&SolidColorDialog, [](CSolidColorDlg&) {})
          .Engine([](CQvImage& img, const CSolidColorDlg& dlg) {
            img.FillPixels(GetRValue(dlg.m_crColor), GetGValue(dlg.m_crColor), GetBValue(dlg.m_crColor));
          }),

      OverTool(32810, "OnOverChangeRGB").Engine([](CQvImage& img) { img.ChangeOverRGB(100, 50, 200); }),
      OverTool(32811, "OnOverChangeCMY").Engine([](CQvImage& img) { img.ChangeOverCMY(0, 0, 200); }),
      OverTool(32813, "OnOverChangeHSB").Engine([](CQvImage& img) { img.ChangeOverHSB(100, 50, 30); }),
      OverTool(32814, "OnOverAverage").Engine([](CQvImage& img) { img.ColorOverAverage(100, 200, 250); }),
      OverTool(32815, "OnOverDiscBlur").Engine([](CQvImage& img) {
        const kernels::Kernel disc = kernels::Disc9();
        img.ConvolveOver(disc.Data(), disc.size, disc.divisor);
      }),

      // Ramps over rows from the bottom, or columns from the left.
      MaskTool(32799, "OnMaskGradientUp").Engine([](CQvImage& img) {
        img.FillMaskGradientV(0, img.height - 1, 0, 255);
      }),
      MaskTool(32800, "OnMaskGradientDown").Engine([](CQvImage& img) {
        img.FillMaskGradientV(0, img.height - 1, 255, 0);
      }),
      MaskTool(32801, "OnMaskGradientRight").Engine([](CQvImage& img) {
        img.FillMaskGradientH(0, img.width - 1, 0, 255);
      }),
      MaskTool(32802, "OnMaskGradientLeft").Engine([](CQvImage& img) {
        img.FillMaskGradientH(0, img.width - 1, 255, 0);
      }),
      // The dialogs' OK id reaches the document only as a bare command id.
      MaskTool(1, "OnOverFromBase").Engine([](CQvImage& img) {
        img.BaseToOver();
        img.FillMask(255);
      }),
      // The change shows at the next repaint.
      EffectRow(32857, "OnLightenOver", "")
          .LayerTool(kNeedsBase, LayerRepaint::None)
          .Engine([](CQvImage& img) { img.LightenOver(); }),

      EffectRow(32838, "OnEdgeRing", "輪郭抽出")
          .Range(Heights(10))
          .Composition()
          .Engine([](CQvImage& img) { Convolve(img, kernels::EdgeRing7()); }),
      EffectRow(32839, "OnMeshBright", "")
          .CompositionSilent()
          .Engine([](CQvImage& img) { Convolve(img, kernels::MeshCross11(10)); }),
      EffectRow(32840, "OnMesh", "網目")
          .Range(Heights(10))
          .Composition()
          .Engine([](CQvImage& img) { Convolve(img, kernels::MeshCross11(21)); }),
      EffectRow(32876, "OnEdgeGradient", "輪郭抽出")
          .Range(Heights(10))
          .Composition()
          .Engine([](CQvImage& img) { Convolve(img, kernels::EdgeGradient11()); }),
      EffectRow(32877, "OnEdgeInvert", "輪郭抽出")
          .Range(Heights(12))
          .Composition()
          .Engine([](CQvImage& img) {
            Convolve(img, kernels::EdgeCorners7());
            // The edges become the source of the inversion.
            img.BackupPixels();
            img.Invert();
          }),
  };
}

}  // namespace effects
