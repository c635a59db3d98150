// The painting dialog (絵画): the preview with the radius (半径) and
// brightness (明るさ, the rank) sliders under it, the thumbnail beside it.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_PAINTING = 155;

inline const DialogTemplate kPaintingTemplate = {
    IDD_PAINTING, "絵画", {0, 0, 291, 160}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 131, 99}),
        ThumbnailFrame({154, 7, 130, 115}),
        Label(-1, "半径", {7, 115, 22, 8}),
        SliderRow(IDC_SLIDER1, {35, 112, 80, 14}),
        ValueBox(IDC_VALUE1, {115, 112, 23, 14}),
        Label(-1, "明るさ", {7, 137, 24, 8}),
        SliderRow(IDC_SLIDER2, {35, 134, 80, 14}),
        ValueBox(IDC_VALUE2, {115, 134, 23, 14}),
        OkButton({167, 139}),
        CancelButton({225, 139}),
    }};

}  // namespace res::effects
