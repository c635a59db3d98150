// The multi-mode spray dialog: the 1:1 preview on the left, the thumbnail on
// the right, one or two sliders below with their labels and value boxes,
// and the drawing-colour group (swatch and button) shown by the modes that
// draw with a colour. Caption, labels and what is shown are set per mode.
// The slider labels are a little wider than designed so that two Japanese
// characters fit in the dialog font.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_SPRAY_EFFECT = 175;
constexpr int IDC_SPRAY_LABEL1 = 1217;        // caption of slider 1066
constexpr int IDC_SPRAY_LABEL2 = 1212;        // caption of slider 1067
constexpr int IDC_SPRAY_COLOR_GROUP = 1226;   // "描画色"
constexpr int IDC_SPRAY_COLOR_SWATCH = 1224;
constexpr int IDC_SPRAY_COLOR_BUTTON = 1225;  // "カラー設定"

inline const DialogTemplate kSprayEffectTemplate = {
    IDD_SPRAY_EFFECT, "スプレー", {0, 0, 315, 211}, DS_MODALFRAME | DS_SYSMENU,
    {
        OkButton({183, 190}),
        CancelButton({245, 190}),
        PreviewFrame({43, 21, 78, 83}),
        ThumbnailFrame({177, 7, 130, 115}),
        Label(IDC_SPRAY_LABEL1, "半径", {7, 135, 20, 8}),
        SliderRow(IDC_SLIDER1, {28, 135, 107, 14}),
        ValueBox(IDC_VALUE1, {141, 135, 23, 14}),
        Hidden(Label(IDC_SPRAY_LABEL2, "角度", {7, 157, 20, 8})),
        Hidden(SliderRow(IDC_SLIDER2, {28, 157, 107, 14})),
        Hidden(ValueBox(IDC_VALUE2, {141, 157, 23, 14})),
        Hidden({IDC_SPRAY_COLOR_GROUP, GroupBox, 0, "Static", {173, 133, 135, 40}}),
        Hidden(PictureFrame(IDC_SPRAY_COLOR_SWATCH, {192, 146, 38, 18})),
        Hidden({IDC_SPRAY_COLOR_BUTTON, PushButton, WS_TABSTOP, "カラー設定", {242, 148, 50, 14}}),
    }};

}  // namespace res::effects
