// The random shape mosaic dialog: preview, thumbnail and the fineness
// slider (細かさ).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_RANDOM_SHAPE_MOSAIC = 182;

inline const DialogTemplate kRandomShapeMosaicTemplate = {
    IDD_RANDOM_SHAPE_MOSAIC, "ランダムな三角形", {0, 0, 263, 189}, DS_MODALFRAME | DS_SYSMENU,
    {
        OkButton({127, 168}),
        CancelButton({185, 168}),
        PreviewFrame({7, 7, 106, 117}),
        ThumbnailFrame({117, 7, 139, 118}),
        Label(-1, "細かさ", {18, 135, 20, 8}),
        SliderRow(IDC_SLIDER1, {43, 135, 168, 14}),
        ValueBox(IDC_VALUE1, {213, 135, 22, 14}),
    }};

}  // namespace res::effects
