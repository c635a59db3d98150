// The colour adjustment dialog (colour balance, cyan/magenta/yellow,
// hue/saturation/luminance, average colour, gamma, brightness, vividness):
// three labelled sliders beside the preview. The reset, narrow and widen
// buttons, the input-range labels and three more sliders are created hidden
// and never shown.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_COLOR_ADJUST = 136;
constexpr int IDC_ADJUST_LABEL1 = 1069;  // names of sliders 1066, 1067, 1068
constexpr int IDC_ADJUST_LABEL2 = 1070;
constexpr int IDC_ADJUST_LABEL3 = 1071;
constexpr int IDC_ADJUST_RESET = 1072;
constexpr int IDC_ADJUST_NARROW1 = 1073;  // "詳細" of sliders 1066, 1067, 1068
constexpr int IDC_ADJUST_NARROW2 = 1074;
constexpr int IDC_ADJUST_NARROW3 = 1075;
constexpr int IDC_ADJUST_WIDEN1 = 1076;  // "拡張" of sliders 1066, 1067, 1068
constexpr int IDC_ADJUST_WIDEN2 = 1077;
constexpr int IDC_ADJUST_WIDEN3 = 1078;
constexpr int IDC_ADJUST_RANGE1 = 1079;  // input range of sliders 1066, 1067, 1068
constexpr int IDC_ADJUST_RANGE2 = 1080;
constexpr int IDC_ADJUST_RANGE3 = 1081;

inline const DialogTemplate kColorAdjustTemplate = {
    IDD_COLOR_ADJUST, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 341, 168}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({7, 7, 166, 154}),
        PreviewFrame({180, 7, 90, 99}),
        Label(IDC_ADJUST_LABEL1, "", {180, 115, 50, 8}),
        SliderRow(IDC_SLIDER1, {230, 112, 76, 15}),
        ValueBox(IDC_VALUE1, {308, 113, 26, 12}),
        Label(IDC_ADJUST_LABEL2, "", {180, 132, 50, 8}),
        SliderRow(IDC_SLIDER2, {230, 129, 76, 15}),
        ValueBox(IDC_VALUE2, {308, 130, 26, 12}),
        Label(IDC_ADJUST_LABEL3, "", {180, 149, 50, 8}),
        SliderRow(IDC_SLIDER3, {230, 146, 76, 15}),
        ValueBox(IDC_VALUE3, {308, 147, 26, 12}),
        OkButton({284, 7}),
        CancelButton({284, 24}),
        Hidden({IDC_ADJUST_RESET, PushButton, WS_TABSTOP, "リセット", {284, 48, 50, 14}}),
        Hidden({IDC_ADJUST_NARROW1, PushButton, WS_TABSTOP, "詳細", {284, 64, 24, 12}}),
        Hidden({IDC_ADJUST_NARROW2, PushButton, WS_TABSTOP, "詳細", {284, 78, 24, 12}}),
        Hidden({IDC_ADJUST_NARROW3, PushButton, WS_TABSTOP, "詳細", {284, 92, 24, 12}}),
        Hidden({IDC_ADJUST_WIDEN1, PushButton, WS_TABSTOP, "拡張", {310, 64, 24, 12}}),
        Hidden({IDC_ADJUST_WIDEN2, PushButton, WS_TABSTOP, "拡張", {310, 78, 24, 12}}),
        Hidden({IDC_ADJUST_WIDEN3, PushButton, WS_TABSTOP, "拡張", {310, 92, 24, 12}}),
        Hidden(Label(IDC_ADJUST_RANGE1, "", {180, 124, 90, 8})),
        Hidden(Label(IDC_ADJUST_RANGE2, "", {180, 141, 90, 8})),
        Hidden(Label(IDC_ADJUST_RANGE3, "", {180, 158, 90, 8})),
        Hidden(SliderRow(1196, {230, 124, 76, 6})),
        Hidden(SliderRow(1197, {230, 141, 76, 6})),
        Hidden(SliderRow(1198, {230, 158, 76, 6})),
    }};

}  // namespace res::effects
