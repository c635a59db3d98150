/*
 * Defines the two dialog templates that res/CutOutResources.h declares, as plain data in dialog
 * units, with their control ids taken from that header; in both, ids 1 and 2 are the OK and cancel
 * buttons.
 */
#include "res/CutOutResources.h"

namespace res::cutout {

// The slider and the read-only, right-aligned edit beside it start with no text, so code must fill
// both. The label above them is the dialog's only fixed explanation. OK is the one BS_DEFAULT
// button, so Enter picks it.
const DialogTemplate kPointSensitivityTemplate = {
    IDD_POINT_SENSITIVITY, "ライン上へのポイント追加の感度", {0, 0, 250, 94}, DS_MODALFRAME | DS_SYSMENU,
    {
        {-1, Static, 0, "ラインから何ピクセル離れたクリックに対応するか", {14, 12, 222, 10}},
        {IDC_SENSITIVITY_SLIDER, Trackbar, TBS_BOTH | WS_TABSTOP, "", {10, 30, 168, 22}},
        {IDC_SENSITIVITY_VALUE, Edit, ES_READONLY | ES_RIGHT, "", {184, 34, 56, 14}},
        {1, PushButton, BS_DEFAULT | WS_TABSTOP, "OK", {128, 70, 50, 14}},
        {2, PushButton, WS_TABSTOP, "キャンセル", {190, 70, 50, 14}},
    }};

// The size boxes and their labels are created hidden; the commands that ask
// for a size show them.
const DialogTemplate kSolidColorTemplate = {
    IDD_SOLID_COLOR, "塗りつぶし", {0, 0, 121, 64}, DS_MODALFRAME | DS_SYSMENU,
    {
        {1, PushButton, BS_DEFAULT | WS_TABSTOP, "OK", {64, 7, 50, 14}},
        {2, PushButton, WS_TABSTOP, "キャンセル", {64, 24, 50, 14}},
        {IDC_SOLID_COLOR_BUTTON, PushButton, WS_TABSTOP, "カラー設定", {64, 43, 50, 14}},
        {IDC_SOLID_SWATCH, Picture, SS_BLACKFRAME, "", {7, 7, 45, 50}},
        {-1, Static, WS_HIDDEN, "Width", {7, 66, 24, 8}},
        {IDC_SOLID_WIDTH, Edit, WS_HIDDEN | ES_NUMBER | WS_TABSTOP, "", {34, 64, 40, 12}},
        {-1, Static, WS_HIDDEN, "Length", {7, 82, 24, 8}},
        {IDC_SOLID_LENGTH, Edit, WS_HIDDEN | ES_NUMBER | WS_TABSTOP, "", {34, 80, 40, 12}},
        {-1, Static, WS_HIDDEN, "pixels", {78, 74, 30, 8}},
    }};

}  // namespace res::cutout
