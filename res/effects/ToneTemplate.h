// The tone dialog (contrast, brightness, posterization, two-tone): one
// slider under the thumbnail, the preview beside it. Its caption and the
// slider's label are set per mode.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_TONE = 143;
constexpr int IDC_TONE_LABEL = 1190;

inline const DialogTemplate kToneTemplate = {
    IDD_TONE, "W", {0, 0, 384, 167}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({7, 7, 136, 114}),
        Label(IDC_TONE_LABEL, "", {7, 128, 60, 8}),
        SliderRow(IDC_SLIDER1, {7, 138, 104, 15}),
        ValueBox(IDC_VALUE1, {113, 139, 30, 12}),
        PreviewFrame({150, 7, 170, 153}),
        OkButton({327, 7}),
        CancelButton({327, 24}),
        Hidden({1189, SpinButton, 0, "", {113, 128, 10, 8}}),
        Hidden(SliderRow(1196, {7, 152, 104, 10})),
    }};

}  // namespace res::effects
