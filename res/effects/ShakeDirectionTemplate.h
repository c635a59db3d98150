// The shake direction dialog: preview and thumbnail, the progress of the
// preview's rows under the preview, and the six directions.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_SHAKE_DIRECTION = 140;
// The direction buttons in the order of their indices 0 .. 5.
inline constexpr int kShakeDirectionIds[6] = {1059, 1060, 1061, 1062, 1187, 1188};

inline const DialogTemplate kShakeDirectionTemplate = {
    IDD_SHAKE_DIRECTION, "ぶれ", {0, 0, 283, 192}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 124, 115}),
        ThumbnailFrame({138, 7, 138, 134}),
        ProgressBar({7, 126, 124, 8}),
        {-1, GroupBox, 0, "方向", {7, 138, 124, 48}},
        {1059, RadioButton, WS_GROUP | WS_TABSTOP, "水平", {15, 149, 52, 10}},
        {1060, RadioButton, 0, "垂直", {72, 149, 52, 10}},
        {1061, RadioButton, 0, "右斜め", {15, 161, 52, 10}},
        {1062, RadioButton, 0, "左斜め", {72, 161, 52, 10}},
        {1187, RadioButton, 0, "縦横四方", {15, 173, 52, 10}},
        {1188, RadioButton, 0, "斜め四方", {72, 173, 52, 10}},
        OkButton({168, 171}),
        CancelButton({226, 171}),
    }};

}  // namespace res::effects
