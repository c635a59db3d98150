// The blur dialog (blur, sharpen, strong blur and the gaussians): the
// preview at the top left, the thumbnail beside it, the strength slider
// along the bottom with OK and Cancel. The caption is set per mode.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_BLUR = 137;

inline const DialogTemplate kBlurTemplate = {
    IDD_BLUR, "ぼかし", {0, 0, 309, 235}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 95, 111}),
        ThumbnailFrame({110, 7, 192, 178}),
        Label(-1, "強度", {7, 220, 17, 8}),
        SliderRow(IDC_SLIDER1, {26, 214, 130, 14}),
        ValueBox(IDC_VALUE1, {160, 214, 22, 14}),
        OkButton({194, 214}),
        CancelButton({252, 214}),
        Hidden(ProgressBar({84, 27, 150, 8})),
        Hidden(SliderRow(1196, {149, 44, 72, 15})),
    }};

}  // namespace res::effects
