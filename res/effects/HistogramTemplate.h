// The histogram dialog (level correction): the channel buttons, the
// minimum slider above the histogram plot and the maximum slider below it,
// the thumbnail and the preview beside them.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_HISTOGRAM = 141;
constexpr int IDC_HISTOGRAM_PLOT = 1188;
constexpr int IDC_HISTOGRAM_MIN_LABEL = 1185;
constexpr int IDC_HISTOGRAM_MAX_LABEL = 1184;

inline const DialogTemplate kHistogramTemplate = {
    IDD_HISTOGRAM, "ヒストグラム補正", {0, 0, 386, 231}, DS_MODALFRAME | DS_SYSMENU,
    {
        {-1, GroupBox, 0, "", {7, 3, 158, 24}},
        {IDC_RADIO1, RadioButton, WS_GROUP | WS_TABSTOP, "RGB", {15, 12, 32, 10}},
        {IDC_RADIO2, RadioButton, 0, "R", {55, 12, 24, 10}},
        {IDC_RADIO3, RadioButton, 0, "G", {87, 12, 24, 10}},
        {IDC_RADIO4, RadioButton, 0, "B", {119, 12, 24, 10}},
        Label(IDC_HISTOGRAM_MIN_LABEL, "最小値", {7, 35, 28, 8}, WS_GROUP),
        SliderRow(IDC_SLIDER1, {35, 31, 100, 15}),
        ValueBox(IDC_VALUE1, {137, 32, 28, 12}),
        PictureFrame(IDC_HISTOGRAM_PLOT, {7, 49, 158, 128}),
        Label(IDC_HISTOGRAM_MAX_LABEL, "最大値", {7, 186, 28, 8}),
        SliderRow(IDC_SLIDER2, {35, 182, 100, 15}),
        ValueBox(IDC_VALUE2, {137, 183, 28, 12}),
        ThumbnailFrame({172, 7, 150, 106}),
        PreviewFrame({172, 118, 150, 106}),
        OkButton({329, 7}),
        CancelButton({329, 24}),
    }};

}  // namespace res::effects
