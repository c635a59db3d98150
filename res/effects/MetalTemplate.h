// The metal dialog (金属化): the preview and the thumbnail side by side, the
// gloss slider (光沢) below; its box shows the position minus 10.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_METAL = 176;

inline const DialogTemplate kMetalTemplate = {
    IDD_METAL, "金属化", {0, 0, 291, 188}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 137, 115}),
        ThumbnailFrame({154, 7, 130, 115}),
        Label(-1, "光沢", {7, 134, 20, 8}),
        SliderRow(IDC_SLIDER1, {31, 131, 88, 14}),
        ValueBox(IDC_VALUE1, {121, 131, 23, 14}),
        OkButton({167, 167}),
        CancelButton({225, 167}),
    }};

}  // namespace res::effects
