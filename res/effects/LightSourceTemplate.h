// The light-source and frame dialog (光源): one picture (1064, moved and
// fitted to the image's proportions when the dialog opens), the size and
// spread sliders with their labels and value boxes, and the colour group
// with its swatch and "カラー設定" button.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_LIGHT_SOURCE = 174;
constexpr int IDC_LIGHT_SIZE_LABEL = 1185;    // "光源の大きさ" / "額縁の幅"
constexpr int IDC_LIGHT_SPREAD_LABEL = 1184;  // "拡散範囲"
constexpr int IDC_LIGHT_COLOR_GROUP = 1204;   // "光源の色" / "額縁の色"
constexpr int IDC_LIGHT_SWATCH = 1048;
constexpr int IDC_LIGHT_COLOR_BUTTON = 1057;  // "カラー設定"

inline const DialogTemplate kLightSourceTemplate = {
    IDD_LIGHT_SOURCE, "光源", {0, 0, 337, 216}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({20, 20, 150, 168}),
        Label(IDC_LIGHT_SIZE_LABEL, "光源の大きさ", {185, 20, 80, 8}),
        SliderRow(IDC_SLIDER1, {185, 31, 110, 14}),
        ValueBox(IDC_VALUE1, {298, 31, 32, 14}),
        Label(IDC_LIGHT_SPREAD_LABEL, "拡散範囲", {185, 54, 80, 8}),
        SliderRow(IDC_SLIDER2, {185, 65, 110, 14}),
        ValueBox(IDC_VALUE2, {298, 65, 32, 14}),
        {IDC_LIGHT_COLOR_GROUP, GroupBox, 0, "光源の色", {185, 90, 145, 60}},
        PictureFrame(IDC_LIGHT_SWATCH, {195, 103, 38, 39}),
        {IDC_LIGHT_COLOR_BUTTON, PushButton, WS_TABSTOP, "カラー設定", {250, 115, 60, 14}},
        OkButton({223, 195}),
        CancelButton({280, 195}),
    }};

}  // namespace res::effects
