// The mosaic dialog of the chocolate-bar filter and the region mosaics:
// four sliders whose third and fourth labels (1262, 1263) change with the
// mode, and a feed group (送り: 1059, 1060, slider 1070 and its box 1062)
// that carries the filter's values but is never shown.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_MOSAIC = 150;
constexpr int IDC_MOSAIC_GAP_X_LABEL = 1262;
constexpr int IDC_MOSAIC_GAP_Y_LABEL = 1263;

inline const DialogTemplate kMosaicTemplate = {
    IDD_MOSAIC, "板チョコ", {0, 0, 290, 285}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 71, 81}),
        ThumbnailFrame({153, 7, 130, 115}),
        Label(-1, "タイルの幅", {7, 139, 48, 8}),
        SliderRow(IDC_SLIDER1, {58, 136, 190, 14}),
        ValueBox(IDC_VALUE1, {252, 136, 31, 14}),
        Label(-1, "タイルの長さ", {7, 161, 48, 8}),
        SliderRow(IDC_SLIDER2, {58, 158, 190, 14}),
        ValueBox(IDC_VALUE2, {252, 158, 31, 14}),
        Label(IDC_MOSAIC_GAP_X_LABEL, "横の隙間", {7, 183, 48, 8}),
        SliderRow(IDC_SLIDER3, {58, 180, 190, 14}),
        ValueBox(IDC_VALUE3, {252, 180, 31, 14}),
        Label(IDC_MOSAIC_GAP_Y_LABEL, "縦の隙間", {7, 205, 48, 8}),
        SliderRow(IDC_SLIDER4, {58, 202, 190, 14}),
        ValueBox(IDC_VALUE4, {252, 202, 31, 14}),
        Hidden({-1, GroupBox, 0, "送り", {7, 222, 196, 36}}),
        Hidden({IDC_RADIO1, RadioButton, WS_GROUP | WS_TABSTOP, "横送り", {14, 238, 35, 10}}),
        Hidden({IDC_RADIO2, RadioButton, WS_TABSTOP, "縦送り", {55, 238, 35, 10}}),
        Hidden({IDC_SLIDER5, Trackbar, WS_TABSTOP, "", {97, 236, 59, 14}}),
        Hidden(ValueBox(IDC_VALUE5, {157, 236, 31, 14})),
        OkButton({170, 264}),
        CancelButton({233, 264}),
    }};

}  // namespace res::effects
