// The four light-diffusion dialogs (クラウド, ライン, クロス, スノー): the
// preview at the top left, the thumbnail beside it, the preview check box
// with its progress bar and the warning under the preview, the sliders
// (label, slider, value box) in rows below, OK and ｷｬﾝｾﾙ at the bottom right.
#pragma once

#include <string>
#include <vector>

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_LIGHT_LINE = 157;
constexpr UINT IDD_LIGHT_CROSS = 158;
constexpr UINT IDD_LIGHT_SNOW = 159;
constexpr UINT IDD_LIGHT_CLOUD = 160;

struct LightDiffusionLayout {
  UINT id;
  const char* caption;
  DluRect dialog;
  DluRect preview;
  DluRect thumbnail;
  int checkY;
  DluRect progress;
  std::vector<const char*> labels;  // of sliders 1066 upwards
};

// The stand-in face sets "プレビュー" wider than the designed font did: the
// check box is widened and its progress bar moved right by as much.
constexpr int kProgressShift = 6;

inline DialogTemplate LightDiffusionTemplate(const LightDiffusionLayout& l) {
  DialogTemplate t{static_cast<int>(l.id), l.caption, l.dialog, DS_MODALFRAME | DS_SYSMENU, {}};
  t.controls = {
      PreviewFrame(l.preview),
      ThumbnailFrame(l.thumbnail),
      PreviewCheck({7, l.checkY, 52, 10}),
      ProgressBar({l.progress.x + kProgressShift, l.progress.y, l.progress.cx, l.progress.cy}),
      Label(-1, kSlowPreviewWarning, {12, 162, l.dialog.cx - 19, 18}),
  };
  static const int kValues[] = {IDC_VALUE1, IDC_VALUE2, IDC_VALUE3, IDC_VALUE4, IDC_VALUE5};
  int y = 186;
  for (size_t i = 0; i < l.labels.size(); ++i, y += 16) {
    t.controls.push_back(Label(-1, l.labels[i], {7, y + 3, 28, 8}));
    t.controls.push_back(SliderRow(IDC_SLIDER1 + static_cast<int>(i), {36, y, 120, 14}));
    t.controls.push_back(ValueBox(kValues[i], {158, y, 28, 14}));
  }
  const int bottom = l.dialog.cy - 7;
  t.controls.push_back(OkButton({l.dialog.cx - 57, bottom - 31}));
  t.controls.push_back(CancelButton({l.dialog.cx - 57, bottom - 14}));
  return t;
}

inline const DialogTemplate kLightCloudTemplate = LightDiffusionTemplate(
    {IDD_LIGHT_CLOUD, "クラウド", {0, 0, 263, 229}, {7, 7, 107, 115}, {126, 7, 130, 115}, 137, {54, 137, 58, 7},
     {"半径", "閾値"}});
inline const DialogTemplate kLightLineTemplate = LightDiffusionTemplate(
    {IDD_LIGHT_LINE, "ライン", {0, 0, 254, 244}, {7, 7, 102, 116}, {117, 7, 130, 115}, 133, {54, 133, 53, 7},
     {"半径", "角度", "閾値"}});
inline const DialogTemplate kLightCrossTemplate = LightDiffusionTemplate(
    {IDD_LIGHT_CROSS, "クロス", {0, 0, 251, 254}, {7, 7, 98, 116}, {115, 7, 130, 115}, 135, {55, 135, 49, 7},
     {"半径", "角度１", "角度２", "閾値"}});
inline const DialogTemplate kLightSnowTemplate = LightDiffusionTemplate(
    {IDD_LIGHT_SNOW, "スノー", {0, 0, 254, 270}, {7, 7, 99, 115}, {117, 7, 130, 115}, 129, {55, 129, 48, 7},
     {"半径", "角度１", "角度２", "角度３", "閾値"}});

}  // namespace res::effects
