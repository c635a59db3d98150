// The weave dialog: preview, thumbnail, three sliders and the twelve
// pattern buttons of the type group, whose template order is the order of
// the pattern index.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_WEAVE = 154;
// 右から, 左から, 上から, 下から, 左右１, 左右２, 上下１, 上下２, 編目１,
// 編目２, 球面, 四角錘.
inline constexpr int kWeavePatternIds[12] = {1187, 1062, 1195, 1072, 1060, 1061,
                                             1193, 1194, 1059, 1188, 1073, 1075};

inline const DialogTemplate kWeaveTemplate = {
    IDD_WEAVE, "ツイル", {0, 0, 339, 245}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 179, 118}),
        ThumbnailFrame({202, 7, 130, 115}),
        Label(-1, "半径", {196, 143, 22, 8}),
        SliderRow(IDC_SLIDER1, {219, 140, 84, 14}),
        ValueBox(IDC_VALUE1, {306, 140, 23, 14}),
        Label(-1, "光源", {196, 166, 22, 8}),
        SliderRow(IDC_SLIDER2, {219, 163, 84, 14}),
        ValueBox(IDC_VALUE2, {306, 163, 23, 14}),
        Label(-1, "陰影", {196, 189, 22, 8}),
        SliderRow(IDC_SLIDER3, {219, 186, 84, 14}),
        ValueBox(IDC_VALUE3, {306, 186, 23, 14}),
        {-1, GroupBox, 0, "タイプ", {7, 137, 167, 101}},
        {1187, RadioButton, WS_GROUP | WS_TABSTOP, "右から", {13, 163, 35, 10}},
        {1062, RadioButton, WS_TABSTOP, "左から", {52, 163, 35, 10}},
        {1195, RadioButton, WS_TABSTOP, "上から", {90, 163, 35, 10}},
        {1072, RadioButton, WS_TABSTOP, "下から", {128, 163, 35, 10}},
        {1060, RadioButton, WS_TABSTOP, "左右１", {13, 187, 34, 10}},
        {1061, RadioButton, WS_TABSTOP, "左右２", {52, 187, 34, 10}},
        {1193, RadioButton, WS_TABSTOP, "上下１", {90, 187, 34, 10}},
        {1194, RadioButton, WS_TABSTOP, "上下２", {128, 187, 34, 10}},
        {1059, RadioButton, WS_TABSTOP, "編目１", {13, 209, 34, 10}},
        {1188, RadioButton, WS_TABSTOP, "編目２", {52, 209, 34, 10}},
        {1073, RadioButton, WS_TABSTOP, "球面", {90, 209, 30, 10}},
        {1075, RadioButton, WS_TABSTOP, "四角錘", {128, 209, 37, 10}},
        OkButton({222, 224}),
        CancelButton({282, 224}),
    }};

}  // namespace res::effects
