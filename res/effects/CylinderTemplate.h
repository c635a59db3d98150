// The cylinder dialog: preview, thumbnail, four sliders, the feed group
// (横送り, 縦送り and the feed fraction slider 1070 with its "分の１" box)
// and the roundness group (縦, 横).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_CYLINDER = 151;
constexpr int IDC_CYLINDER_ROUND_ALONG = 1072;   // 縦
constexpr int IDC_CYLINDER_ROUND_ACROSS = 1073;  // 横

inline const DialogTemplate kCylinderTemplate = {
    IDD_CYLINDER, "円筒", {0, 0, 359, 310}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 194, 220}),
        ThumbnailFrame({218, 7, 130, 115}),
        Label(-1, "幅", {211, 137, 18, 8}),
        SliderRow(IDC_SLIDER1, {230, 134, 89, 14}),
        ValueBox(IDC_VALUE1, {325, 134, 23, 14}),
        Label(-1, "長さ", {211, 162, 18, 8}),
        SliderRow(IDC_SLIDER2, {230, 159, 89, 14}),
        ValueBox(IDC_VALUE2, {325, 159, 23, 14}),
        Label(-1, "光源", {211, 186, 18, 8}),
        SliderRow(IDC_SLIDER3, {230, 183, 89, 14}),
        ValueBox(IDC_VALUE3, {325, 183, 23, 14}),
        Label(-1, "陰影", {211, 210, 18, 8}),
        SliderRow(IDC_SLIDER4, {230, 207, 89, 14}),
        ValueBox(IDC_VALUE4, {325, 207, 23, 14}),
        {-1, GroupBox, 0, "送り", {7, 235, 196, 40}},
        {IDC_RADIO1, RadioButton, WS_GROUP | WS_TABSTOP, "横送り", {14, 253, 35, 10}},
        {IDC_RADIO2, RadioButton, WS_TABSTOP, "縦送り", {55, 253, 35, 10}},
        SliderRow(IDC_SLIDER5, {97, 253, 59, 14}),
        // Wider than designed (31): the stand-in face sets "10分の１" wider
        // than the designed font did, and an edit does not shrink its text.
        ValueBox(IDC_VALUE5, {157, 253, 40, 14}),
        {-1, GroupBox, 0, "丸みの方向", {228, 235, 92, 40}},
        {IDC_CYLINDER_ROUND_ALONG, RadioButton, WS_GROUP | WS_TABSTOP, "縦", {244, 253, 23, 10}},
        {IDC_CYLINDER_ROUND_ACROSS, RadioButton, WS_TABSTOP, "横", {280, 253, 23, 10}},
        OkButton({239, 289}),
        CancelButton({295, 289}),
    }};

}  // namespace res::effects
