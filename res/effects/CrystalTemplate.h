// The crystal dialog: preview, thumbnail, three sliders and the type group
// (上向き, 下向き).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_CRYSTAL = 152;
// 1060 and 1061 are also IDC_RADIO2, IDC_RADIO3 and IDC_VALUE4 in the shared header, but no other
// control in this dialog uses them.
constexpr int IDC_CRYSTAL_UP = 1060;
constexpr int IDC_CRYSTAL_DOWN = 1061;

// WS_GROUP on 上向き starts the radio group, and the OK button's WS_GROUP ends it after 下向き, so arrow
// keys move between the two types only.
inline const DialogTemplate kCrystalTemplate = {
    IDD_CRYSTAL, "結晶", {0, 0, 339, 245}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 179, 188}),
        ThumbnailFrame({202, 7, 130, 115}),
        Label(-1, "半径", {196, 143, 22, 8}),
        SliderRow(IDC_SLIDER1, {219, 140, 84, 14}),
        ValueBox(IDC_VALUE1, {309, 140, 23, 14}),
        Label(-1, "光源", {196, 165, 22, 8}),
        SliderRow(IDC_SLIDER2, {219, 162, 84, 14}),
        ValueBox(IDC_VALUE2, {309, 162, 23, 14}),
        Label(-1, "陰影", {196, 187, 22, 8}),
        SliderRow(IDC_SLIDER3, {219, 184, 84, 14}),
        ValueBox(IDC_VALUE3, {309, 184, 23, 14}),
        {-1, GroupBox, 0, "タイプ", {46, 202, 90, 36}},
        {IDC_CRYSTAL_UP, RadioButton, WS_GROUP | WS_TABSTOP, "上向き", {58, 218, 35, 10}},
        {IDC_CRYSTAL_DOWN, RadioButton, WS_TABSTOP, "下向き", {96, 218, 35, 10}},
        OkButton({207, 224}),
        CancelButton({268, 224}),
    }};

}  // namespace res::effects
