// The controls every effect dialog shares, and small builders for their
// template rows. An effect dialog's template lives in its own header beside
// this one (res/effects/<Name>Template.h), so each dialog is added without
// touching another's lines:
//
//   inline const DialogTemplate kBlurTemplate = {
//       IDD_BLUR, "ぼかし", {0, 0, 330, 180}, DS_MODALFRAME | DS_SYSMENU,
//       {
//           ThumbnailFrame({7, 7, 166, 154}),
//           PreviewFrame({180, 7, 90, 99}),
//           SliderRow(IDC_SLIDER1, {180, 112, 100, 15}),
//           ValueBox(IDC_VALUE1, {284, 114, 30, 12}),
//           OkButton({273, 7}),
//           CancelButton({273, 24}),
//       }};
//
// Sizes are dialog units; the thumbnail and preview frames are sized exactly
// as the dialog's design gives them, since the preview frame's size is the
// size of the previewed region.
#pragma once

#include "res/ResourceFormat.h"

namespace res::effects {

constexpr int IDC_PREVIEW = 1063;    // the region at 100 % with the effect applied
constexpr int IDC_THUMBNAIL = 1064;  // the whole image scaled to fit, red frame on the region

constexpr int IDC_SLIDER1 = 1066;
constexpr int IDC_SLIDER2 = 1067;
constexpr int IDC_SLIDER3 = 1068;
constexpr int IDC_SLIDER4 = 1069;
constexpr int IDC_SLIDER5 = 1070;

constexpr int IDC_VALUE1 = 1055;
constexpr int IDC_VALUE2 = 1056;
constexpr int IDC_VALUE3 = 1057;
constexpr int IDC_VALUE4 = 1061;
constexpr int IDC_VALUE5 = 1062;

constexpr int IDC_PREVIEW_CHECK = 1192;  // slow dialogs: compute the effect in the preview
constexpr int IDC_PROGRESS = 1186;       // slow dialogs: rows of the preview computed so far

// The four-button radio group that several dialogs start at 1059.
constexpr int IDC_RADIO1 = 1059;
constexpr int IDC_RADIO2 = 1060;
constexpr int IDC_RADIO3 = 1061;
constexpr int IDC_RADIO4 = 1062;

// The texts of the slow dialogs' check box and warning.
inline constexpr const char* kPreviewCheckText = "プレビュー";
inline constexpr const char* kSlowPreviewWarning =
    "このフィルタは条件により処理時間が非常に長くかかる場合があります。\n"
    "プレビューに要する時間から類推し、注意して実行してください。";

inline Control ThumbnailFrame(DluRect rect) { return {IDC_THUMBNAIL, Picture, SS_BLACKFRAME, "", rect}; }
inline Control PreviewFrame(DluRect rect) { return {IDC_PREVIEW, Picture, SS_BLACKFRAME, "", rect}; }
// A picture frame of the dialog's own (a plot, a swatch).
inline Control PictureFrame(int id, DluRect rect) { return {id, Picture, SS_BLACKFRAME, "", rect}; }
inline Control SliderRow(int id, DluRect rect, unsigned extra = 0) {
  return {id, Trackbar, TBS_BOTH | WS_TABSTOP | extra, "", rect};
}
inline Control ValueBox(int id, DluRect rect) {
  return {id, Edit, ES_READONLY | ES_RIGHT | WS_BORDER, "", rect};
}
inline Control Label(int id, const char* text, DluRect rect, unsigned extra = 0) {
  return {id, Static, extra, text, rect};
}
inline Control OkButton(DluRect rect) {
  return {1, PushButton, BS_DEFAULT | WS_GROUP | WS_TABSTOP, "OK", {rect.x, rect.y, 50, 14}};
}
inline Control CancelButton(DluRect rect) {
  return {2, PushButton, WS_TABSTOP, "ｷｬﾝｾﾙ", {rect.x, rect.y, 50, 14}};
}
inline Control PreviewCheck(DluRect rect) {
  return {IDC_PREVIEW_CHECK, CheckBox, WS_TABSTOP | WS_GROUP, kPreviewCheckText, rect};
}
inline Control ProgressBar(DluRect rect) { return {IDC_PROGRESS, Progress, PBS_SMOOTH, "", rect}; }
// A control that the template carries but the dialog never shows.
inline Control Hidden(Control control) {
  control.style |= WS_HIDDEN;
  return control;
}

}  // namespace res::effects
