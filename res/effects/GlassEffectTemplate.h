// The glass effect dialog (ガラス効果): the preview, the thumbnail, the
// width (幅) and length (長さ) sliders and the shape group (形状: 三角形,
// ひし形, 六角形). The 長さ label and the ひし形 button are a little wider
// than designed, as the stand-in face sets Japanese wider.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_GLASS_EFFECT = 156;

inline const DialogTemplate kGlassEffectTemplate = {
    IDD_GLASS_EFFECT, "ガラス効果", {0, 0, 331, 221}, DS_MODALFRAME | DS_SYSMENU,
    {
        {1, PushButton, BS_DEFAULT | WS_GROUP | WS_TABSTOP, "OK", {210, 200, 50, 14}},
        {2, PushButton, WS_TABSTOP, "ｷｬﾝｾﾙ", {267, 200, 50, 14}},
        PreviewFrame({7, 7, 169, 171}),
        ThumbnailFrame({191, 7, 133, 115}),
        Label(-1, "幅", {193, 135, 8, 8}),
        SliderRow(IDC_SLIDER1, {212, 135, 84, 14}),
        ValueBox(IDC_VALUE1, {301, 135, 23, 14}),
        Label(-1, "長さ", {193, 159, 18, 8}),
        SliderRow(IDC_SLIDER2, {212, 159, 84, 14}),
        ValueBox(IDC_VALUE2, {301, 159, 23, 14}),
        {-1, GroupBox, 0, "形状", {7, 184, 169, 30}},
        {IDC_RADIO1, RadioButton, WS_GROUP | WS_TABSTOP, "三角形", {34, 196, 37, 10}},
        {IDC_RADIO2, RadioButton, 0, "ひし形", {82, 196, 42, 10}},
        {IDC_RADIO3, RadioButton, 0, "六角形", {129, 196, 37, 10}},
    }};

}  // namespace res::effects
