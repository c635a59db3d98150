// Gradation, fade-out and gaussian commands. The fourteen gradations run the
// colour filter dialog in the mode of their shape and call the shape's white
// base operation for 白ベース, its black base operation for 黒ベース (and
// neither for no choice, still recording the step), with the second colour
// first, then the first, the centre where the shape has one (y counted from
// the bottom row) and the bias. The five fade-outs take the second colour
// and the bias; the gaussian blur the blur dialog's radius. All record the
// step under one text per group.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CBlurDlg.h"
#include "effects/dialogs/CColorFilterDlg.h"

namespace effects {

namespace {

constexpr const char* kGradationText = "グラデーション";
constexpr const char* kFadeOutText = "フェードアウト";

// Where a centred shape is centred on a W x H picture.
enum class Centre { Middle, BottomRight, BottomLeft, TopRight, TopLeft };

CPoint CentreOf(Centre centre, const CQvImage& img) {
  switch (centre) {
    case Centre::Middle:
      return CPoint(img.width / 2, img.height / 2);
    case Centre::BottomRight:
      return CPoint(img.width - 1, 0);
    case Centre::BottomLeft:
      return CPoint(0, 0);
    case Centre::TopRight:
      return CPoint(img.width - 1, img.height - 1);
    case Centre::TopLeft:
      return CPoint(0, img.height - 1);
  }
  return CPoint(0, 0);
}

// The operation of the chosen base: m_nBase 0 the white base, 1 the black.
template <class Op>
Op ByBase(const CColorFilterDlg& dlg, Op whiteBase, Op blackBase) {
  return dlg.m_nBase == 0 ? whiteBase : dlg.m_nBase == 1 ? blackBase : nullptr;
}

using StraightOp = void (CQvImage::*)(COLORREF, COLORREF, double);
using CentredOp = void (CQvImage::*)(COLORREF, COLORREF, int, int, double);

EffectCommand Straight(UINT id, const char* handler, int mode, StraightOp whiteBase, StraightOp blackBase) {
  return EffectRow(id, handler, kGradationText)
      .Dialog<CColorFilterDlg>(Mode(mode))
      .Engine([whiteBase, blackBase](CQvImage& img, const CColorFilterDlg& dlg) {
        if (const StraightOp op = ByBase(dlg, whiteBase, blackBase)) (img.*op)(dlg.m_crColor2, dlg.m_crColor1, dlg.m_dBias);
      });
}

EffectCommand Centred(UINT id, const char* handler, int mode, CentredOp whiteBase, CentredOp blackBase, Centre centre) {
  return EffectRow(id, handler, kGradationText)
      .Dialog<CColorFilterDlg>(Mode(mode))
      .Engine([whiteBase, blackBase, centre](CQvImage& img, const CColorFilterDlg& dlg) {
        const CPoint c = CentreOf(centre, img);
        if (const CentredOp op = ByBase(dlg, whiteBase, blackBase))
          (img.*op)(dlg.m_crColor2, dlg.m_crColor1, c.x, c.y, dlg.m_dBias);
      });
}

using FadeOp = void (CQvImage::*)(COLORREF, double);

EffectCommand Fade(UINT id, const char* handler, int mode, FadeOp op) {
  return EffectRow(id, handler, kFadeOutText)
      .Dialog<CColorFilterDlg>(Mode(mode))
      .Engine([op](CQvImage& img, const CColorFilterDlg& dlg) { (img.*op)(dlg.m_crColor2, dlg.m_dBias); });
}

}  // namespace

EffectCommandList GradationFamily() {
  using Q = CQvImage;
  return {
      Straight(33025, "OnGradationLeftRight", 2, &Q::GradationLeftRightInverse, &Q::GradationLeftRight),
      Straight(33026, "OnGradationTopBottom", 3, &Q::GradationTopBottomInverse, &Q::GradationTopBottom),
      Centred(33027, "OnGradationCircle", 4, &Q::GradationCircleInverse, &Q::GradationCircle, Centre::Middle),
      Centred(33028, "OnGradationCircleBottomRight", 5, &Q::GradationCircleInverse, &Q::GradationCircle,
              Centre::BottomRight),
      Centred(33029, "OnGradationCircleBottomLeft", 6, &Q::GradationCircleInverse, &Q::GradationCircle,
              Centre::BottomLeft),
      Centred(33030, "OnGradationCenterLeftRight", 7, &Q::GradationCenterLeftRightInverse, &Q::GradationCenterLeftRight,
              Centre::Middle),
      Centred(33031, "OnGradationCenterTopBottom", 8, &Q::GradationCenterTopBottomInverse, &Q::GradationCenterTopBottom,
              Centre::Middle),
      Centred(33032, "OnGradationCircleTopRight", 9, &Q::GradationCircleInverse, &Q::GradationCircle, Centre::TopRight),
      Centred(33033, "OnGradationCircleTopLeft", 10, &Q::GradationCircleInverse, &Q::GradationCircle, Centre::TopLeft),
      Centred(33034, "OnGradationFromBottomRight", 11, &Q::GradationCornerInverse, &Q::GradationCorner,
              Centre::BottomRight),
      Centred(33035, "OnGradationFromTopRight", 12, &Q::GradationCornerInverse, &Q::GradationCorner, Centre::TopRight),
      // Modes 13 and 14 go with the ids in the opposite order; the dialog's
      // title follows the mode.
      Centred(33036, "OnGradationFromTopLeft", 14, &Q::GradationCornerInverse, &Q::GradationCorner, Centre::TopLeft),
      Centred(33037, "OnGradationFromBottomLeft", 13, &Q::GradationCornerInverse, &Q::GradationCorner,
              Centre::BottomLeft),
      Centred(33038, "OnGradationFromCenter", 15, &Q::GradationCornerInverse, &Q::GradationCorner, Centre::Middle),
      Fade(33073, "OnFadeOutRight", 19, &Q::FadeOutRight),
      Fade(33074, "OnFadeOutDown", 20, &Q::FadeOutDown),
      EffectRow(33075, "OnFadeOutCircle", kFadeOutText)
          .Dialog<CColorFilterDlg>(Mode(21))
          .Engine([](CQvImage& img, const CColorFilterDlg& dlg) {
            img.FadeOutCircle(dlg.m_crColor2, img.width / 2, img.height / 2, dlg.m_dBias);
          }),
      Fade(33076, "OnFadeOutLeft", 22, &Q::FadeOutLeft),
      Fade(33077, "OnFadeOutUp", 23, &Q::FadeOutUp),
      // The standard deviation is the blur dialog's radius in pixels.
      EffectRow(33071, "OnGaussianBlur", "ガウスぼかし")
          .Dialog<CBlurDlg>(Mode(4))
          .Range([](const CQvImage& img) { return img.width + 2 * img.height; })
          .Variants(kRewritesBase)
          .Engine([](CQvImage& img, const CBlurDlg& dlg) { img.GaussianBlur(static_cast<double>(dlg.m_nStrength)); }),
  };
}

}  // namespace effects
