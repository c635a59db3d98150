// The single-hue filter dialog: the whole picture with the filter applied on
// the left (moved to 30, 30 pixels and shaped like the image when the
// dialog opens), the hue slider on the right.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_HUE_FILTER = 188;

inline const DialogTemplate kHueFilterTemplate = {
    IDD_HUE_FILTER, "カラーフィルタ（単一色相）", {0, 0, 340, 214}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({20, 20, 142, 168}),
        Label(-1, "色相", {198, 24, 30, 8}),
        SliderRow(IDC_SLIDER1, {198, 36, 100, 15}),
        ValueBox(IDC_VALUE1, {302, 37, 30, 12}),
        OkButton({226, 192}),
        CancelButton({283, 192}),
    }};

}  // namespace res::effects
