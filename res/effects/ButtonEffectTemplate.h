// The button dialog: the whole picture with the relief applied on the left
// (moved to 15, 15 pixels and shaped like the image when the dialog opens),
// the height and the two brightness sliders on the right. No preview region.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_BUTTON_EFFECT = 180;

inline const DialogTemplate kButtonEffectTemplate = {
    IDD_BUTTON_EFFECT, "ボタン", {0, 0, 308, 140}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({10, 10, 150, 120}),
        Label(-1, "ボタンの高さ", {170, 12, 70, 8}),
        SliderRow(IDC_SLIDER1, {170, 23, 100, 14}),
        ValueBox(IDC_VALUE1, {273, 23, 28, 14}),
        Label(-1, "左右の明るさ", {170, 44, 70, 8}),
        SliderRow(IDC_SLIDER2, {170, 55, 100, 14}),
        ValueBox(IDC_VALUE2, {273, 55, 28, 14}),
        Label(-1, "上下の明るさ", {170, 76, 70, 8}),
        SliderRow(IDC_SLIDER3, {170, 87, 100, 14}),
        ValueBox(IDC_VALUE3, {273, 87, 28, 14}),
        OkButton({195, 118}),
        CancelButton({251, 118}),
    }};

}  // namespace res::effects
