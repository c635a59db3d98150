// The roll and rotate dialog: the whole picture with the effect in one frame
// (fitted to the picture's proportions when the dialog opens), the shade and
// angle sliders, and the background colour of the two rotate modes.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_ROLL = 198;
constexpr int IDC_ROLL_SWATCH = 1048;        // the background colour
constexpr int IDC_ROLL_COLOR_BUTTON = 1059;  // カラー設定
constexpr int IDC_ROLL_COLOR_GROUP = 1206;   // 背景色

// The frame's top-left corner in client pixels once fitted.
constexpr int kRollFrameLeft = 12;
constexpr int kRollFrameTop = 12;

// The controls start right of the widest fitted frame (a square picture's,
// as high as the template's frame), so the frame never covers them.
inline const DialogTemplate kRollTemplate = {
    IDD_ROLL, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 355, 215}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({8, 8, 170, 200}),
        Label(-1, "陰影", {215, 10, 40, 8}),
        SliderRow(IDC_SLIDER1, {215, 20, 100, 15}),
        ValueBox(IDC_VALUE1, {318, 21, 30, 12}),
        Label(-1, "角度", {215, 42, 40, 8}),
        SliderRow(IDC_SLIDER2, {215, 52, 100, 15}),
        ValueBox(IDC_VALUE2, {318, 53, 22, 12}),
        Label(-1, "度", {342, 55, 10, 8}),
        {IDC_ROLL_COLOR_GROUP, GroupBox, 0, "背景色", {215, 78, 133, 58}},
        PictureFrame(IDC_ROLL_SWATCH, {223, 90, 38, 39}),
        {IDC_ROLL_COLOR_BUTTON, PushButton, WS_TABSTOP, "カラー設定", {270, 102, 70, 14}},
        OkButton({245, 194}),
        CancelButton({298, 194}),
    }};

}  // namespace res::effects
