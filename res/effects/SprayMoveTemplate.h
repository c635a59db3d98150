// The spray-move dialog: a large view of the whole picture with the effect
// previewed over it, the direction list, the radius slider and the buttons.
// The dialog lays itself out on the screen when it opens, so only the kinds,
// texts and the small controls' sizes of this template matter (the labels
// are wide enough for two characters of the dialog font; the list's height
// includes its dropped-down part).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_SPRAY_MOVE = 191;
constexpr int IDC_SPRAY_MOVE_RADIUS_LABEL = 1213;     // "半径"
constexpr int IDC_SPRAY_MOVE_DIRECTION = 1214;        // the six directions
constexpr int IDC_SPRAY_MOVE_DIRECTION_LABEL = 1215;  // "方向"

// The directions in list order: the amplitude grows from nothing at the
// named start to the full radius at the far side.
inline constexpr const char* kSprayMoveDirections[6] = {
    "右から左へ", "左から右へ", "上から下へ", "下から上へ", "中心から周辺へ", "指定ポイントから周辺へ",
};
// Shown over the view while the centre is picked by clicking (direction 5).
inline constexpr const char* kSprayMoveCentreHint = "画像をクリックして中心を指定してください。";

inline const DialogTemplate kSprayMoveTemplate = {
    IDD_SPRAY_MOVE, "スプレー（移動）", {0, 0, 363, 225}, DS_MODALFRAME | DS_SYSMENU,
    {
        OkButton({219, 65}),
        CancelButton({218, 100}),
        ThumbnailFrame({7, 7, 194, 107}),
        SliderRow(IDC_SLIDER1, {85, 204, 107, 14}),
        ValueBox(IDC_VALUE1, {201, 204, 23, 14}),
        Label(IDC_SPRAY_MOVE_RADIUS_LABEL, "半径", {65, 210, 19, 8}),
        {IDC_SPRAY_MOVE_DIRECTION, ComboBox, WS_TABSTOP, "", {77, 170, 96, 132}},
        Label(IDC_SPRAY_MOVE_DIRECTION_LABEL, "方向", {107, 133, 19, 8}),
    }};

}  // namespace res::effects
