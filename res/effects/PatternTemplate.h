// The pattern dialog: the preview on the left with the background colour
// group under it, the thumbnail at the upper right and the five sliders
// (spacing, radius, brightness, shade, light position) under it. The modes
// hide what they do not use.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_PATTERN = 185;
constexpr int IDC_PATTERN_SPACING_LABEL = 1185;     // "間隔"
constexpr int IDC_PATTERN_RADIUS_LABEL = 1184;      // "半径"
constexpr int IDC_PATTERN_BRIGHTNESS_LABEL = 1204;  // "明るさ"
constexpr int IDC_PATTERN_SHADE_LABEL = 1205;       // "陰影"
constexpr int IDC_PATTERN_LIGHT_LABEL = 1207;       // "光源の位置"
constexpr int IDC_PATTERN_BACK_GROUP = 1206;        // "背景色"
constexpr int IDC_PATTERN_BACK_SWATCH = 1048;
constexpr int IDC_PATTERN_BACK_BUTTON = 1059;       // "カラー設定"

inline const DialogTemplate kPatternTemplate = {
    IDD_PATTERN, "パターン", {0, 0, 310, 236}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 151, 165}),
        ThumbnailFrame({167, 7, 136, 115}),
        Label(IDC_PATTERN_SPACING_LABEL, "間隔", {167, 131, 40, 8}),
        SliderRow(IDC_SLIDER1, {207, 128, 68, 14}),
        ValueBox(IDC_VALUE1, {277, 128, 26, 14}),
        Label(IDC_PATTERN_RADIUS_LABEL, "半径", {167, 148, 40, 8}),
        SliderRow(IDC_SLIDER2, {207, 145, 68, 14}),
        ValueBox(IDC_VALUE2, {277, 145, 26, 14}),
        Label(IDC_PATTERN_BRIGHTNESS_LABEL, "明るさ", {167, 165, 40, 8}),
        SliderRow(IDC_SLIDER3, {207, 162, 68, 14}),
        ValueBox(IDC_VALUE3, {277, 162, 26, 14}),
        Label(IDC_PATTERN_SHADE_LABEL, "陰影", {167, 182, 40, 8}),
        SliderRow(IDC_SLIDER4, {207, 179, 68, 14}),
        ValueBox(IDC_VALUE4, {277, 179, 26, 14}),
        Label(IDC_PATTERN_LIGHT_LABEL, "光源の位置", {167, 199, 40, 8}),
        SliderRow(IDC_SLIDER5, {207, 196, 68, 14}),
        ValueBox(IDC_VALUE5, {277, 196, 26, 14}),
        {IDC_PATTERN_BACK_GROUP, GroupBox, 0, "背景色", {7, 177, 151, 34}},
        PictureFrame(IDC_PATTERN_BACK_SWATCH, {17, 189, 34, 16}),
        {IDC_PATTERN_BACK_BUTTON, PushButton, WS_TABSTOP, "カラー設定", {63, 190, 55, 14}},
        OkButton({197, 216}),
        CancelButton({253, 216}),
    }};

}  // namespace res::effects
