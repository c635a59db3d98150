// Blind, button, frame and pattern commands: the six blinds, the button
// relief, the picture frame and the seven honeycomb patterns over the whole
// image, each on the standard flow. The blinds get their shade sliders
// times 0.1; the patterns the radius over the spacing as their disc ratio,
// except the honeycombs, which take the radius as the cell size with a
// ratio of 1.1 (no pixel of a cell keeps the background) and the light at
// the centre, whatever the hidden sliders hold. Colours go to the engine as
// red, green, blue bytes.
#include "effects/commands/EffectCommand.h"
#include "effects/dialogs/CBlindDlg.h"
#include "effects/dialogs/CButtonEffectDlg.h"
#include "effects/dialogs/CLightSourceDlg.h"
#include "effects/dialogs/CPatternDlg.h"

namespace effects {

namespace {

// A one-direction blind of the dialog's mode: the width and the first shade.
EffectCommand BlindRow(UINT id, const char* handler, const char* text, int mode,
                       void (CQvImage::*blinds)(int, double)) {
  return EffectRow(id, handler, text)
      .Dialog<CBlindDlg>(Mode(mode))
      .Engine([blinds](CQvImage& img, const CBlindDlg& d) { (img.*blinds)(d.m_nWidth, Tenths(d.m_nShade1)); });
}

// A two-direction blind: the width and both shades.
EffectCommand CrossedBlindRow(UINT id, const char* handler, const char* text, int mode,
                              void (CQvImage::*blinds)(int, double, double)) {
  return EffectRow(id, handler, text)
      .Dialog<CBlindDlg>(Mode(mode))
      .Engine([blinds](CQvImage& img, const CBlindDlg& d) {
        (img.*blinds)(d.m_nWidth, Tenths(d.m_nShade1), Tenths(d.m_nShade2));
      });
}

// The disc's radius as a fraction of the spacing (at least 5).
double Ratio(const CPatternDlg& d) { return static_cast<double>(d.m_nRadius) / d.m_nSpacing; }

EffectCommand PatternRow(UINT id, const char* handler, const char* text, int mode,
                         void (*engine)(CQvImage&, const CPatternDlg&)) {
  return EffectRow(id, handler, text).Dialog<CPatternDlg>(Mode(mode)).Engine(engine);
}

}  // namespace

EffectCommandList BlindPatternFamily() {
  return {
      BlindRow(32930, "OnBlindsVertical", "ブラインド（縦方向）", 1, &CQvImage::BlindsVertical),
      BlindRow(32931, "OnBlindsHorizontal", "ブラインド（横方向）", 0, &CQvImage::BlindsHorizontal),
      BlindRow(32932, "OnBlindsLeftDiagonal", "ブラインド（左斜め)", 2, &CQvImage::BlindsLeftDiagonal),
      BlindRow(32933, "OnBlindsRightDiagonal", "ブラインド（右斜め)", 3, &CQvImage::BlindsRightDiagonal),
      CrossedBlindRow(32937, "OnBlindsCross", "ブラインド（縦横）", 4, &CQvImage::BlindsCross),
      CrossedBlindRow(32938, "OnBlindsBothDiagonals", "ブラインド（両斜め）", 5, &CQvImage::BlindsBothDiagonals),
      EffectRow(32934, "OnButtonRelief", "ボタン")
          .Dialog<CButtonEffectDlg>()
          .Engine([](CQvImage& img, const CButtonEffectDlg& d) {
            img.ButtonRelief(d.m_nHeight, d.m_nSideBrightness, d.m_nTopBrightness);
          }),
      EffectRow(32935, "OnPictureFrame", "額縁")
          .Dialog<CLightSourceDlg>(Mode(2))
          .Engine([](CQvImage& img, const CLightSourceDlg& d) {
            img.PictureFrame(d.m_nSize, d.m_rgbLight.red, d.m_rgbLight.green, d.m_rgbLight.blue);
          }),
      PatternRow(32960, "OnPatternDisc", "円板", 0,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternDisc(d.m_nSpacing, Ratio(d), d.m_rgbBack.red, d.m_rgbBack.green, d.m_rgbBack.blue);
                 }),
      PatternRow(32961, "OnPatternSphere", "球", 1,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternSphere(d.m_nSpacing, d.m_nShade, d.m_nBrightness, Ratio(d), d.m_rgbBack.red,
                                     d.m_rgbBack.green, d.m_rgbBack.blue, d.m_nLightPos);
                 }),
      PatternRow(32962, "OnPatternRaised", "丸く盛上げる", 3,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternRaised(d.m_nSpacing, d.m_nShade, d.m_nBrightness, Ratio(d));
                 }),
      PatternRow(32963, "OnPatternedSphere", "柄入りの球", 2,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternedSphere(d.m_nSpacing, d.m_nShade, d.m_nBrightness, Ratio(d), d.m_rgbBack.red,
                                       d.m_rgbBack.green, d.m_rgbBack.blue, d.m_nLightPos);
                 }),
      PatternRow(32964, "OnPatternedDisc", "柄入りの円板", 4,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternedDisc(d.m_nSpacing, Ratio(d), d.m_rgbBack.red, d.m_rgbBack.green, d.m_rgbBack.blue);
                 }),
      PatternRow(32965, "OnPatternHoneycomb", "蜂の巣", 5,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternSphere(d.m_nRadius, d.m_nShade, d.m_nBrightness, 1.1, d.m_rgbBack.red,
                                     d.m_rgbBack.green, d.m_rgbBack.blue, 0);
                 }),
      PatternRow(32966, "OnPatternedHoneycomb", "柄入りの蜂の巣", 6,
                 [](CQvImage& img, const CPatternDlg& d) {
                   img.PatternedSphere(d.m_nRadius, d.m_nShade, d.m_nBrightness, 1.1, d.m_rgbBack.red,
                                       d.m_rgbBack.green, d.m_rgbBack.blue, 0);
                 }),
  };
}

}  // namespace effects
