// The brightness maximum and minimum dialog: preview and thumbnail side by
// side, the radius slider, and the nine neighbourhood shapes in one radio
// group. The caption is set per mode.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_MIN_MAX_FILTER = 147;
// The shape buttons in the order of their indices 0 .. 8.
inline constexpr int kMinMaxShapeIds[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

inline const DialogTemplate kMinMaxFilterTemplate = {
    IDD_MIN_MAX_FILTER, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 309, 218}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 158, 115}),
        ThumbnailFrame({172, 7, 130, 115}),
        Label(-1, "半径", {7, 133, 17, 8}),
        SliderRow(IDC_SLIDER1, {26, 129, 110, 14}),
        ValueBox(IDC_VALUE1, {140, 129, 22, 14}),
        {-1, GroupBox, 0, "形状", {7, 148, 295, 42}},
        {1059, RadioButton, WS_GROUP | WS_TABSTOP, "円形", {15, 159, 50, 10}},
        {1060, RadioButton, 0, "矩形", {72, 159, 50, 10}},
        {1061, RadioButton, 0, "ひし形", {129, 159, 50, 10}},
        {1062, RadioButton, 0, "水平", {186, 159, 50, 10}},
        {1187, RadioButton, 0, "垂直", {243, 159, 50, 10}},
        {1188, RadioButton, 0, "右斜め", {15, 174, 50, 10}},
        {1193, RadioButton, 0, "左斜め", {72, 174, 50, 10}},
        {1194, RadioButton, 0, "十字", {129, 174, 50, 10}},
        {1195, RadioButton, 0, "斜め十時", {186, 174, 50, 10}},
        OkButton({194, 197}),
        CancelButton({252, 197}),
    }};

}  // namespace res::effects
