// The Japanese paper dialog (和紙): the preview, the thumbnail, the radius
// (半径) and roughness (粗さ) sliders; the rank slider (明るさ) with its box
// and label is in the template but never shown.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_JAPANESE_PAPER = 181;

inline const DialogTemplate kJapanesePaperTemplate = {
    IDD_JAPANESE_PAPER, "和紙", {0, 0, 291, 163}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 131, 93}),
        ThumbnailFrame({154, 7, 130, 115}),
        Label(-1, "半径", {7, 115, 22, 8}),
        SliderRow(IDC_SLIDER1, {31, 112, 84, 14}),
        ValueBox(IDC_VALUE1, {115, 112, 23, 14}),
        Hidden(Label(-1, "明るさ", {153, 134, 22, 8})),
        Hidden(SliderRow(IDC_SLIDER2, {177, 131, 84, 14})),
        Hidden(ValueBox(IDC_VALUE2, {261, 131, 23, 14})),
        Label(-1, "粗さ", {7, 137, 22, 8}),
        SliderRow(IDC_SLIDER3, {31, 134, 84, 14}),
        ValueBox(IDC_VALUE3, {115, 134, 23, 14}),
        OkButton({167, 142}),
        CancelButton({225, 142}),
    }};

}  // namespace res::effects
