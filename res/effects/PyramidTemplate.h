// The square-pyramid dialog (四角錘): the preview and the thumbnail side by
// side; below them the group "ブロックサイズ" (幅 1066, 長さ 1067) and the
// group "中心点" (1068 between 左 and 右, 1069 between 下 and 上).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_PYRAMID = 161;

inline const DialogTemplate kPyramidTemplate = {
    IDD_PYRAMID, "四角錘", {0, 0, 296, 214}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 144, 114}),
        ThumbnailFrame({159, 7, 130, 114}),
        {-1, GroupBox, 0, "ブロックサイズ", {7, 128, 140, 56}},
        Label(-1, "幅", {14, 144, 18, 8}),
        SliderRow(IDC_SLIDER1, {34, 141, 80, 14}),
        ValueBox(IDC_VALUE1, {116, 141, 24, 14}),
        Label(-1, "長さ", {14, 164, 18, 8}),
        SliderRow(IDC_SLIDER2, {34, 161, 80, 14}),
        ValueBox(IDC_VALUE2, {116, 161, 24, 14}),
        {-1, GroupBox, 0, "中心点", {152, 128, 137, 56}},
        Label(-1, "左", {158, 144, 10, 8}),
        SliderRow(IDC_SLIDER3, {168, 141, 76, 14}),
        Label(-1, "右", {245, 144, 10, 8}),
        ValueBox(IDC_VALUE3, {258, 141, 24, 14}),
        Label(-1, "下", {158, 164, 10, 8}),
        SliderRow(IDC_SLIDER4, {168, 161, 76, 14}),
        Label(-1, "上", {245, 164, 10, 8}),
        ValueBox(IDC_VALUE4, {258, 161, 24, 14}),
        OkButton({182, 193}),
        CancelButton({239, 193}),
    }};

}  // namespace res::effects
