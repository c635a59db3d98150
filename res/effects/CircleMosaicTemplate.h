// The circular mosaic dialog: the preview on the left, the thumbnail and the
// radius and squareness sliders on the right.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_CIRCLE_MOSAIC = 149;

inline const DialogTemplate kCircleMosaicTemplate = {
    IDD_CIRCLE_MOSAIC, "円形", {0, 0, 351, 214}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 174, 199}),
        ThumbnailFrame({190, 7, 154, 138}),
        Label(-1, "半径", {190, 158, 28, 8}),
        SliderRow(IDC_SLIDER1, {220, 155, 95, 14}),
        ValueBox(IDC_VALUE1, {318, 155, 26, 14}),
        Label(-1, "四角さ", {190, 176, 28, 8}),
        SliderRow(IDC_SLIDER2, {220, 173, 95, 14}),
        ValueBox(IDC_VALUE2, {318, 173, 26, 14}),
        OkButton({239, 193}),
        CancelButton({294, 193}),
    }};

}  // namespace res::effects
