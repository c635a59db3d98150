// The regular tile mosaic dialog (正三角形, ひし形, 正六角形): preview,
// thumbnail and the side slider (一辺の長さ).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_TILE_MOSAIC = 186;

inline const DialogTemplate kTileMosaicTemplate = {
    IDD_TILE_MOSAIC, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 315, 193}, DS_MODALFRAME | DS_SYSMENU,
    {
        OkButton({190, 172}),
        CancelButton({251, 172}),
        PreviewFrame({7, 7, 151, 165}),
        ThumbnailFrame({172, 7, 136, 115}),
        Label(1185, "一辺の長さ", {174, 137, 34, 8}),
        SliderRow(IDC_SLIDER1, {213, 137, 68, 14}),
        ValueBox(IDC_VALUE1, {283, 137, 23, 14}),
    }};

}  // namespace res::effects
