// The colour filter dialog: the whole picture with the effect applied on the
// left (moved to 24, 24 pixels and shaped like the image when the dialog
// opens), the first and second colour with their swatches and buttons on
// the right, the base buttons and the bias slider below them. The modes
// hide what they do not use.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_COLOR_FILTER = 187;
constexpr int IDC_FIRST_COLOUR_GROUP = 1228;
constexpr int IDC_FIRST_COLOUR_SWATCH = 1048;
constexpr int IDC_FIRST_COLOUR_BUTTON = 1057;
constexpr int IDC_SECOND_COLOUR_SWATCH = 1063;
constexpr int IDC_SECOND_COLOUR_BUTTON = 1072;
constexpr int IDC_BASE_GROUP = 1227;
constexpr int IDC_WHITE_BASE = 1059;
constexpr int IDC_BLACK_BASE = 1060;
constexpr int IDC_BIAS_LABEL = 1185;

inline constexpr const char* kColourButtonText = "カラー設定";
// Written at the dialog's top-left in the two-colour print modes.
inline constexpr const char* kCoarserPrintNotice = "実際はプレビューより粗い画像になります";

inline const DialogTemplate kColorFilterTemplate = {
    IDD_COLOR_FILTER, "カラーフィルタ（２色指定）", {0, 0, 339, 243}, DS_MODALFRAME | DS_SYSMENU,
    {
        ThumbnailFrame({7, 7, 142, 173}),
        {IDC_FIRST_COLOUR_GROUP, GroupBox, 0, "", {190, 7, 73, 120}},
        PictureFrame(IDC_FIRST_COLOUR_SWATCH, {207, 27, 38, 39}),
        {IDC_FIRST_COLOUR_BUTTON, PushButton, WS_TABSTOP, kColourButtonText, {199, 82, 55, 14}},
        {-1, GroupBox, 0, "", {264, 7, 73, 120}},
        PictureFrame(IDC_SECOND_COLOUR_SWATCH, {281, 27, 38, 39}),
        {IDC_SECOND_COLOUR_BUTTON, PushButton, WS_TABSTOP, kColourButtonText, {273, 82, 55, 14}},
        {IDC_BASE_GROUP, GroupBox, 0, "ベース設定", {190, 132, 147, 28}},
        {IDC_WHITE_BASE, RadioButton, WS_GROUP | WS_TABSTOP, "白ベース", {202, 144, 56, 10}},
        {IDC_BLACK_BASE, RadioButton, WS_TABSTOP, "黒ベース", {268, 144, 56, 10}},
        Label(IDC_BIAS_LABEL, "色の片寄り", {190, 168, 60, 8}),
        SliderRow(IDC_SLIDER1, {190, 180, 112, 15}),
        ValueBox(IDC_VALUE1, {305, 181, 32, 12}),
        OkButton({226, 222}),
        CancelButton({287, 222}),
    }};

}  // namespace res::effects
