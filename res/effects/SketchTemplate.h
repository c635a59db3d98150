// The ink and sketch dialog: the preview on the left, the thumbnail on the
// right, the detection sensitivity and strength, the eight directions and
// three further sliders, whose labels and visibility each mode sets.
#pragma once

#include "res/effects/OutlineTemplate.h"

namespace res::effects {

// Builds the sketch template from the outline dialog's parts. The sensitivity slider and box and
// the strength slider keep the outline ids, the direction buttons come from EdgeDirectionButtons,
// and three more labelled slider rows follow them. Every slider label carries its own id, so a
// mode can rename or hide it.
constexpr UINT IDD_SKETCH = 178;
constexpr int IDC_SKETCH_STRENGTH_LABEL = 1206;
constexpr int IDC_SKETCH_SENSITIVITY_LABEL = 1207;
constexpr int IDC_SKETCH_BLUR_LABEL = 1208;
constexpr int IDC_SKETCH_BRIGHTNESS_LABEL = 1209;
constexpr int IDC_SKETCH_SHARPNESS_LABEL = 1210;
constexpr int IDC_SKETCH_BLUR = 1068;
constexpr int IDC_SKETCH_BRIGHTNESS = 1069;
constexpr int IDC_SKETCH_SHARPNESS = 1070;
// This is 1056, not the outline's 1057, because 1057 is the blur value box here.
constexpr int IDC_SKETCH_STRENGTH_VALUE = 1056;
constexpr int IDC_SKETCH_BLUR_VALUE = 1057;
constexpr int IDC_SKETCH_BRIGHTNESS_VALUE = 1102;
constexpr int IDC_SKETCH_SHARPNESS_VALUE = 1103;

// Built once, when the inline variable is first initialised; the lambda lets the shared button
// list be appended after the fixed controls.
inline const DialogTemplate kSketchTemplate = [] {
  DialogTemplate t{IDD_SKETCH, "ﾀﾞｲｱﾛｸﾞ", {0, 0, 289, 272}, DS_MODALFRAME | DS_SYSMENU,
                   {
                       OkButton({173, 251}),
                       CancelButton({232, 251}),
                       Label(IDC_SKETCH_SENSITIVITY_LABEL, "輪郭検出の感度", {141, 127, 52, 8}, WS_GROUP),
                       PreviewFrame({7, 7, 121, 137}),
                       ThumbnailFrame({142, 7, 140, 106}),
                       ValueBox(IDC_EDGE_SENSITIVITY_VALUE, {249, 127, 22, 14}),
                       SliderRow(IDC_EDGE_SENSITIVITY, {192, 127, 55, 14}),
                       Label(IDC_SKETCH_STRENGTH_LABEL, "輪郭検出の強度", {141, 149, 51, 8}, WS_GROUP),
                       ValueBox(IDC_SKETCH_STRENGTH_VALUE, {249, 149, 22, 14}),
                       SliderRow(IDC_EDGE_STRENGTH, {192, 149, 55, 14}),
                       {-1, GroupBox, 0, "輪郭検出の方向", {7, 160, 121, 73}},
                   }};
  // Top 178 puts the three button rows at 178, 195 and 213, inside the direction group that runs
  // from 160 to 233.
  for (const Control& c : EdgeDirectionButtons(178)) t.controls.push_back(c);
  // The extra rows are appended after the direction buttons, each control copied out of the
  // initializer list.
  for (const Control& c : {
           Label(IDC_SKETCH_BLUR_LABEL, "曖昧さ", {141, 172, 20, 8}, WS_GROUP),
           ValueBox(IDC_SKETCH_BLUR_VALUE, {249, 172, 22, 14}),
           SliderRow(IDC_SKETCH_BLUR, {169, 172, 77, 14}),
           Label(IDC_SKETCH_BRIGHTNESS_LABEL, "明るさ", {141, 194, 19, 8}, WS_GROUP),
           ValueBox(IDC_SKETCH_BRIGHTNESS_VALUE, {249, 194, 22, 14}),
           SliderRow(IDC_SKETCH_BRIGHTNESS, {169, 194, 77, 14}),
           Label(IDC_SKETCH_SHARPNESS_LABEL, "くっきり", {141, 217, 22, 8}, WS_GROUP),
           ValueBox(IDC_SKETCH_SHARPNESS_VALUE, {249, 217, 22, 14}),
           SliderRow(IDC_SKETCH_SHARPNESS, {169, 217, 77, 14}),
       })
    t.controls.push_back(c);
  return t;
}();

}  // namespace res::effects
