// The liquid dialog (液体: molten metal and illustration): the preview and
// the thumbnail side by side, two labelled sliders below (their labels
// 1202 and 1203 are set per mode).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_LIQUID = 177;
constexpr int IDC_LIQUID_LABEL1 = 1202;  // beside slider 1066
constexpr int IDC_LIQUID_LABEL2 = 1203;  // beside slider 1067

inline const DialogTemplate kLiquidTemplate = {
    IDD_LIQUID, "液体", {0, 0, 270, 171}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 134, 107}),
        ThumbnailFrame({152, 7, 111, 106}),
        Label(IDC_LIQUID_LABEL1, "", {7, 127, 40, 8}),
        SliderRow(IDC_SLIDER1, {48, 124, 68, 14}),
        ValueBox(IDC_VALUE1, {118, 124, 23, 14}),
        Label(IDC_LIQUID_LABEL2, "", {7, 147, 40, 8}),
        SliderRow(IDC_SLIDER2, {48, 144, 68, 14}),
        ValueBox(IDC_VALUE2, {118, 144, 23, 14}),
        OkButton({152, 150}),
        CancelButton({213, 150}),
    }};

}  // namespace res::effects
