// The pile dialog of the piles, random tiles and brightness piles: the
// region at 100 % on the left, the thumbnail on the right, three sliders
// (the third only for the random tiles) and the gloss choice below it. The
// caption, and for the random tiles the labels, are set per mode.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_PILE = 195;
constexpr int IDC_PILE_LABEL1 = 1185;  // "長さ" ("幅" or "高さ" for the random tiles)
constexpr int IDC_PILE_LABEL2 = 1184;  // "明暗" ("高さ" or "幅")
constexpr int IDC_PILE_LABEL3 = 1204;  // "太さ" ("明暗" for the random tiles)
constexpr int IDC_PILE_GLOSS = IDC_RADIO1;     // "光沢あり"
constexpr int IDC_PILE_NO_GLOSS = IDC_RADIO2;  // "光沢なし"

inline const DialogTemplate kPileTemplate = {
    IDD_PILE, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 315, 247}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 151, 165}),
        ThumbnailFrame({170, 7, 136, 115}),
        Label(IDC_PILE_LABEL1, "長さ", {170, 131, 22, 8}),
        SliderRow(IDC_SLIDER1, {193, 128, 84, 15}),
        ValueBox(IDC_VALUE1, {280, 129, 26, 12}),
        Label(IDC_PILE_LABEL2, "明暗", {170, 150, 22, 8}),
        SliderRow(IDC_SLIDER2, {193, 147, 84, 15}),
        ValueBox(IDC_VALUE2, {280, 148, 26, 12}),
        Label(IDC_PILE_LABEL3, "太さ", {170, 169, 22, 8}),
        SliderRow(IDC_SLIDER3, {193, 166, 84, 15}),
        ValueBox(IDC_VALUE3, {280, 167, 26, 12}),
        {-1, GroupBox, 0, "光沢", {7, 180, 151, 28}},
        {IDC_PILE_GLOSS, RadioButton, WS_GROUP | WS_TABSTOP, "光沢あり", {17, 192, 60, 10}},
        {IDC_PILE_NO_GLOSS, RadioButton, 0, "光沢なし", {87, 192, 60, 10}},
        OkButton({194, 226}),
        CancelButton({256, 226}),
    }};

}  // namespace res::effects
