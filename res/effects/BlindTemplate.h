// The blinds dialog: the preview on the left, the thumbnail and the width
// and shade sliders on the right. The second shade shows in the
// two-direction modes only.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_BLIND = 179;
constexpr int IDC_BLIND_WIDTH_LABEL = 1185;   // "幅"
constexpr int IDC_BLIND_SHADE1_LABEL = 1184;  // "明暗" / "明暗１"
constexpr int IDC_BLIND_SHADE2_LABEL = 1204;  // "明暗２"

inline const DialogTemplate kBlindTemplate = {
    IDD_BLIND, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 310, 200}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 151, 165}),
        ThumbnailFrame({167, 7, 136, 115}),
        Label(IDC_BLIND_WIDTH_LABEL, "幅", {167, 131, 30, 8}),
        SliderRow(IDC_SLIDER1, {197, 128, 78, 14}),
        ValueBox(IDC_VALUE1, {277, 128, 26, 14}),
        Label(IDC_BLIND_SHADE1_LABEL, "明暗", {167, 149, 30, 8}),
        SliderRow(IDC_SLIDER2, {197, 146, 78, 14}),
        ValueBox(IDC_VALUE2, {277, 146, 26, 14}),
        Label(IDC_BLIND_SHADE2_LABEL, "明暗２", {167, 167, 30, 8}),
        SliderRow(IDC_SLIDER3, {197, 164, 78, 14}),
        ValueBox(IDC_VALUE3, {277, 164, 26, 14}),
        OkButton({197, 181}),
        CancelButton({253, 181}),
    }};

}  // namespace res::effects
