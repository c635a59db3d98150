// The shake offset dialog: the horizontal and vertical displacement of the
// shake effect on two sliders in a group box; no preview.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_SHAKE_OFFSET = 146;

inline const DialogTemplate kShakeOffsetTemplate = {
    IDD_SHAKE_OFFSET, "ぶれ", {0, 0, 238, 94}, DS_MODALFRAME | DS_SYSMENU,
    {
        {-1, GroupBox, 0, "ずらし量", {7, 7, 168, 80}},
        Label(-1, "左", {15, 22, 12, 8}),
        SliderRow(IDC_SLIDER1, {27, 19, 102, 15}),
        Label(-1, "右", {131, 22, 12, 8}),
        ValueBox(IDC_VALUE1, {145, 20, 26, 12}),
        Label(-1, "上", {15, 56, 12, 8}),
        SliderRow(IDC_SLIDER2, {27, 53, 102, 15}),
        Label(-1, "下", {131, 56, 12, 8}),
        ValueBox(IDC_VALUE2, {145, 54, 26, 12}),
        OkButton({181, 7}),
        CancelButton({181, 24}),
        Hidden(SliderRow(1196, {27, 36, 102, 10})),
        Hidden(SliderRow(1198, {27, 70, 102, 10})),
    }};

}  // namespace res::effects
