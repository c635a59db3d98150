// The hue gradation dialog: the preview and the thumbnail side by side, the
// base hue, interval and side sliders below them (the side only for the
// hexagons), OK and Cancel on the right.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_HUE_GRADATION = 190;
constexpr int IDC_HUE_SIDE_LABEL = 1211;

inline const DialogTemplate kHueGradationTemplate = {
    IDD_HUE_GRADATION, "色相グラデーション", {0, 0, 316, 196}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 107, 115}),
        ThumbnailFrame({121, 7, 130, 115}),
        Label(-1, "基準色相", {7, 134, 40, 8}),
        SliderRow(IDC_SLIDER1, {49, 130, 160, 15}),
        ValueBox(IDC_VALUE1, {213, 131, 30, 12}),
        Label(-1, "間隔", {7, 154, 40, 8}),
        SliderRow(IDC_SLIDER2, {49, 150, 160, 15}),
        ValueBox(IDC_VALUE2, {213, 151, 30, 12}),
        Label(IDC_HUE_SIDE_LABEL, "一辺の長さ", {7, 174, 40, 8}),
        SliderRow(IDC_SLIDER3, {49, 170, 160, 15}),
        ValueBox(IDC_VALUE3, {213, 171, 30, 12}),
        OkButton({259, 7}),
        CancelButton({259, 24}),
    }};

}  // namespace res::effects
