// The enhancement dialog (focus, flow, detail, skin, illustration and noise
// removal): the preview at the top left, the thumbnail beside it, two
// sliders with their captions and value boxes, OK and Cancel. Caption,
// captions and ranges are set per mode.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_ENHANCE = 138;
constexpr int IDC_ENHANCE_CAPTION1 = 1185;  // beside slider 1066
constexpr int IDC_ENHANCE_CAPTION2 = 1184;  // beside slider 1067

inline const DialogTemplate kEnhanceTemplate = {
    IDD_ENHANCE, "アンシャープマスク", {0, 0, 319, 266}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({114, 7, 196, 172}),
        PreviewFrame({7, 7, 94, 109}),
        Label(IDC_ENHANCE_CAPTION1, "強度", {7, 201, 15, 8}),
        SliderRow(IDC_SLIDER1, {30, 201, 90, 14}),
        ValueBox(IDC_VALUE1, {123, 201, 23, 14}),
        Label(IDC_ENHANCE_CAPTION2, "効果", {7, 227, 15, 8}),
        SliderRow(IDC_SLIDER2, {30, 227, 90, 14}),
        ValueBox(IDC_VALUE2, {123, 227, 23, 14}),
        Hidden(ProgressBar({152, 14, 150, 8})),
        Hidden(SliderRow(1196, {181, 63, 100, 15})),
        Hidden(SliderRow(1198, {182, 83, 100, 15})),
        OkButton({188, 245}),
        CancelButton({246, 245}),
    }};

}  // namespace res::effects
