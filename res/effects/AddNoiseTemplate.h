// The add-noise dialog: preview and thumbnail, the noise colour with its
// swatch, the distribution, the dot size and coarseness in edits with spin
// buttons, and the button that recomputes the preview.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_ADD_NOISE = 144;
constexpr int IDC_NOISE_SWATCH = 1048;
constexpr int IDC_NOISE_COLOR = 1057;
constexpr int IDC_NOISE_SIZE = 1055;
constexpr int IDC_NOISE_SIZE_SPIN = 1189;
constexpr int IDC_NOISE_COARSENESS = 1056;
constexpr int IDC_NOISE_COARSENESS_SPIN = 1191;
constexpr int IDC_NOISE_UPDATE = 1072;

inline const DialogTemplate kAddNoiseTemplate = {
    IDD_ADD_NOISE, "ノイズを加える", {0, 0, 292, 228}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 136, 121}),
        ThumbnailFrame({150, 7, 135, 101}),
        {-1, GroupBox, 0, "ノイズの色", {150, 112, 135, 30}},
        PictureFrame(IDC_NOISE_SWATCH, {158, 123, 40, 14}),
        {IDC_NOISE_COLOR, PushButton, WS_TABSTOP, "カラー設定", {210, 123, 64, 14}},
        {-1, GroupBox, 0, "ノイズタイプ", {7, 134, 136, 28}},
        {IDC_RADIO1, RadioButton, WS_GROUP | WS_TABSTOP, "均等", {15, 146, 50, 10}},
        {IDC_RADIO2, RadioButton, 0, "ランダム", {75, 146, 55, 10}},
        Label(-1, "大きさ(1～10)", {150, 152, 66, 8}),
        {IDC_NOISE_SIZE, Edit, ES_RIGHT | WS_BORDER | WS_TABSTOP | WS_GROUP, "", {220, 149, 40, 13}},
        {IDC_NOISE_SIZE_SPIN, SpinButton, 0, "", {260, 149, 10, 13}},
        Label(-1, "粗さ(10～10000)", {150, 170, 66, 8}),
        {IDC_NOISE_COARSENESS, Edit, ES_RIGHT | WS_BORDER | WS_TABSTOP, "", {220, 167, 40, 13}},
        {IDC_NOISE_COARSENESS_SPIN, SpinButton, 0, "", {260, 167, 10, 13}},
        {IDC_NOISE_UPDATE, PushButton, WS_TABSTOP, "表示の更新", {7, 170, 70, 14}},
        OkButton({180, 207}),
        CancelButton({236, 207}),
    }};

}  // namespace res::effects
