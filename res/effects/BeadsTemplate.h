// The beads dialog: the preview on the left, the thumbnail and four sliders
// on the right, the overlap group (シングル, ダブル) under the preview.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_BEADS = 148;

inline const DialogTemplate kBeadsTemplate = {
    IDD_BEADS, "ビーズ", {0, 0, 339, 266}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 179, 188}),
        ThumbnailFrame({202, 7, 130, 115}),
        Label(-1, "半径", {196, 137, 22, 8}),
        SliderRow(IDC_SLIDER1, {219, 134, 84, 14}),
        ValueBox(IDC_VALUE1, {309, 134, 23, 14}),
        Label(-1, "光源", {196, 157, 22, 8}),
        SliderRow(IDC_SLIDER2, {219, 154, 84, 14}),
        ValueBox(IDC_VALUE2, {309, 154, 23, 14}),
        Label(-1, "陰影", {196, 177, 22, 8}),
        SliderRow(IDC_SLIDER3, {219, 174, 84, 14}),
        ValueBox(IDC_VALUE3, {309, 174, 23, 14}),
        Label(-1, "四角さ", {190, 197, 28, 8}),
        SliderRow(IDC_SLIDER4, {219, 194, 84, 14}),
        ValueBox(IDC_VALUE4, {309, 194, 23, 14}),
        {-1, GroupBox, 0, "重なり", {46, 208, 112, 36}},
        {IDC_RADIO1, RadioButton, WS_GROUP | WS_TABSTOP, "シングル", {56, 224, 48, 10}},
        {IDC_RADIO2, RadioButton, WS_TABSTOP, "ダブル", {108, 224, 40, 10}},
        OkButton({207, 245}),
        CancelButton({268, 245}),
    }};

}  // namespace res::effects
