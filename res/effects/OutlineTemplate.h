// The outline dialog: the preview on the left, the thumbnail on the right,
// the detection sensitivity and strength sliders and the eight directions
// (the template also carries a centre button that is never shown, so the
// directions keep their numbers 0 .. 8 with 4 unused).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_OUTLINE = 162;
// The direction buttons in the order of their indices 0 .. 8; index 4 is
// the hidden centre.
inline constexpr int kEdgeDirectionIds[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};
constexpr int IDC_EDGE_SENSITIVITY = 1066;
constexpr int IDC_EDGE_STRENGTH = 1067;
constexpr int IDC_EDGE_SENSITIVITY_VALUE = 1055;
constexpr int IDC_OUTLINE_STRENGTH_VALUE = 1057;

// The direction group's buttons at their places (x, y in dialog units of
// the group's top row).
inline std::vector<Control> EdgeDirectionButtons(int top) {
  return {
      {1059, RadioButton, WS_GROUP | WS_TABSTOP, "左上", {18, top, 30, 10}},
      {1060, RadioButton, 0, "上", {57, top, 23, 10}},
      {1061, RadioButton, 0, "右上", {90, top, 30, 10}},
      {1062, RadioButton, 0, "左", {18, top + 17, 23, 10}},
      Hidden({1187, RadioButton, 0, "中央", {57, top + 17, 30, 10}}),
      {1188, RadioButton, 0, "右", {90, top + 17, 23, 10}},
      {1193, RadioButton, 0, "左下", {18, top + 35, 30, 10}},
      {1194, RadioButton, 0, "下", {57, top + 35, 23, 10}},
      {1195, RadioButton, 0, "右下", {90, top + 35, 30, 10}},
  };
}

inline const DialogTemplate kOutlineTemplate = [] {
  DialogTemplate t{IDD_OUTLINE, "輪郭を描く", {0, 0, 283, 212}, DS_MODALFRAME | DS_SYSMENU,
                   {
                       OkButton({163, 191}),
                       CancelButton({219, 191}),
                       Label(-1, "輪郭検出の感度", {143, 132, 49, 8}, WS_GROUP),
                       PreviewFrame({7, 7, 122, 105}),
                       ThumbnailFrame({138, 7, 138, 106}),
                       ValueBox(IDC_EDGE_SENSITIVITY_VALUE, {245, 132, 22, 14}),
                       SliderRow(IDC_EDGE_SENSITIVITY, {196, 132, 45, 14}),
                       Label(-1, "輪郭検出の強度", {143, 153, 49, 8}, WS_GROUP),
                       ValueBox(IDC_OUTLINE_STRENGTH_VALUE, {245, 153, 22, 14}),
                       SliderRow(IDC_EDGE_STRENGTH, {196, 153, 45, 14}),
                       {-1, GroupBox, 0, "輪郭検出の方向", {7, 124, 121, 73}},
                   }};
  for (const Control& c : EdgeDirectionButtons(142)) t.controls.push_back(c);
  return t;
}();

}  // namespace res::effects
