// Resource ids, texts and dialog templates of the cut-out workflow: the
// result saves, the point-set file, the settings commands and the
// sensitivity (199) and solid-colour (132) dialogs. Ids the main menu
// already names live in res/ShellResources.h.
#pragma once

#include <string>

#include "platform/core/Types.h"
#include "res/ResourceFormat.h"

namespace res::cutout {

// Commands.
constexpr UINT ID_FILE_ADD_IMAGE = 32771;           // hidden: open a 24-bit BMP into the image
constexpr UINT ID_SAVE_REMAINDER_JPEG = 33153;      // remainder view
constexpr UINT ID_SAVE_REMAINDER_PNG = 33172;
constexpr UINT ID_SAVE_PIECE_JPEG = 33152;          // piece view
constexpr UINT ID_SAVE_PIECE_PNG = 33171;
constexpr UINT ID_SAVE_PIECE_CROPPED_JPEG = 33175;
constexpr UINT ID_SAVE_PIECE_CROPPED_PNG = 33176;
constexpr UINT ID_TEST_SAVE = 33174;                // hidden
constexpr UINT ID_POINT_COLOR = 33126;              // point menus of the three views
constexpr UINT ID_CENTER_POINT_COLOR = 33159;
constexpr UINT ID_DKP_POINT_COLOR = 33160;
constexpr UINT ID_LINE_COLOR = 33132;               // hidden
constexpr UINT ID_FINE_ADJUST_MODE = 33148;         // hidden

// Strings.
inline constexpr const char* kOpenImageFilter = "Jpegファイル(*.jpg,*jpeg)|*.jp*g||";
inline constexpr const char* kAddImageFilter = "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||";
inline constexpr const char* kJpegFilter = "Jpegファイル(*.jpg)|*.jpg||";
inline constexpr const char* kPngFilter = "PNGファイル(*.png)|*.png||";
inline constexpr const char* kPointSetFilter = "ポイントセットファイル(*.pts)|*.pts||";
inline constexpr const char* kPointSetDefaultName = "切り抜き範囲";
inline constexpr const char* kPieceDefaultName = "切り抜き画像";
inline constexpr const char* kRemainderDefaultName = "切り抜かれ画像";
inline constexpr const char* kOpenHistoryText = "ファイルを開く";
inline constexpr const char* IDS_OPEN_IMAGE_FAILED = "画像ファイルを開くことができませんでした。";  // 61447
inline constexpr const char* IDS_SAVE_FAILED = "ファイルを保存できませんでした。";                  // 61461
// The second line of IDS_SAVE_FAILED where a failed save kept the file's old
// content under another name; the copy's path follows.
inline constexpr const char* kKeptCopyLine = "元の内容は次のファイルに残してあります：";
inline constexpr const char* kOverwritePointSet = "ファイルが既に存在します。\n上書きしますか？";
inline constexpr const char* kBadPointSet = "ファイル形式が無効です。";
inline constexpr const char* kPixelsSuffix = "ピクセル";

// The point-sensitivity dialog.
constexpr UINT IDD_POINT_SENSITIVITY = 199;
constexpr int IDC_SENSITIVITY_VALUE = 1055;
constexpr int IDC_SENSITIVITY_SLIDER = 1066;
extern const DialogTemplate kPointSensitivityTemplate;

// The solid-colour dialog.
constexpr UINT IDD_SOLID_COLOR = 132;
constexpr int IDC_SOLID_WIDTH = 1055;
constexpr int IDC_SOLID_LENGTH = 1056;
constexpr int IDC_SOLID_COLOR_BUTTON = 1057;
constexpr int IDC_SOLID_SWATCH = 1058;
extern const DialogTemplate kSolidColorTemplate;

// IDS_SAVE_FAILED, with the line that says where the old content is kept
// when the failed save kept it (keptCopy not empty).
inline std::string SaveFailedMessage(const std::string& keptCopy) {
  std::string message = IDS_SAVE_FAILED;
  if (!keptCopy.empty()) message += std::string("\n") + kKeptCopyLine + keptCopy;
  return message;
}

}  // namespace res::cutout
