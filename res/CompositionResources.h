// Resources of composition mode and its files: the step picker (164), the
// floating area window (165), the mask open dialog's information panel
// (171) and merge-mode dialog (172), the commands of composition mode, of
// the mask and over-layer files, of the capture test and of the layer tools
// without a menu entry, and their messages.
#pragma once

#include "platform/core/Types.h"
#include "res/ResourceFormat.h"

namespace res::compose {

// The step picker.
constexpr UINT IDD_COMPOSITE_SELECT = 164;
constexpr int IDC_HISTORY_LIST = 1199;
constexpr int IDC_PREVIEW = 1064;
extern const DialogTemplate kCompositeSelectTemplate;

// The floating area window: 確定 and ｷｬﾝｾﾙ stay hidden (Enter and Escape
// reach them).
constexpr UINT IDD_CAPTURE_AREA = 165;
constexpr int IDC_CAPTURE_START = 1229;
constexpr int IDC_AREA_TEST_SHOT = 1231;
extern const DialogTemplate kCaptureAreaTemplate;

// The information panel under the mask open dialog's standard controls.
constexpr UINT IDD_CUSTOM_FILE = 171;
constexpr int IDC_SELECTED_SIZE = 1055;
constexpr int IDC_CURRENT_SIZE = 1056;
constexpr int IDC_COLOR_DEPTH = 1057;
extern const DialogTemplate kCustomFileTemplate;

// The merge-mode dialog.
constexpr UINT IDD_OPEN_MASK = 172;
constexpr int IDC_MERGE_NEW = 1059;
constexpr int IDC_MERGE_LIGHTER = 1060;
constexpr int IDC_MERGE_DARKER = 1061;
extern const DialogTemplate kOpenMaskTemplate;

// Composition mode (document commands).
constexpr UINT ID_COMPOSE_INVERT_MASK = 32887;
constexpr UINT ID_COMPOSE_RESET_MASK = 32898;  // 初期表示に戻す
constexpr UINT ID_COMPOSE_OPEN_MASK = 32901;
constexpr UINT ID_COMPOSE_SAVE_MASK = 32781;

// Mask and over-layer files.
constexpr UINT ID_LOAD_MASK_BMP = 32780;
constexpr UINT ID_LOAD_OVER_BMP = 32782;
constexpr UINT ID_BASE_TO_OVER = 32798;

// The new solid image (the fill command is an effect row).
constexpr UINT ID_NEW_SOLID_IMAGE = 32797;

// Capture test commands, in the effect menu's order after its sub-menus:
// 一時停止, ダミー, 停止, 作業用フォルダーの設定, コマドリ開始.
constexpr UINT ID_TIMELAPSE_TEST_WINDOW = 33078;  // ダミー
constexpr UINT ID_TIMELAPSE_WORK_FOLDER = 33080;  // 作業用フォルダーの設定
constexpr UINT ID_TIMELAPSE_TEST = 33081;         // コマドリ開始
constexpr UINT ID_TIMELAPSE_TEST_STOP = 33082;    // 停止
constexpr UINT ID_TIMELAPSE_TEST_PAUSE = 33083;   // 一時停止
// Passes of one test run.
constexpr int kTestFrameCount = 3000;

// Messages.
inline constexpr const char* kSameStepMessage = "合成画像が現在の画像と同一です。\n合成モードに入れません。";
inline constexpr const char* kOtherSizeMessage = "現在の画像とサイズが異なるため選択できません。";
// The file that a line of the picker stands for could not be read; %1 is
// its path.
inline constexpr const char* kFileNotFoundMessage = "%1 が見つかりませんでした。";
inline constexpr const char* IDS_NO_BACKGROUND =  // 61448
    "背景画像が存在しません。\nまず背景画像を読み込んでください。";

// File dialogs.
inline constexpr const char* kMaskOpenFilter = "bmpファイル(*.bmp)|*.bmp||";
inline constexpr const char* kMaskSaveFilter = "bmpファイル|*.bmp||";
inline constexpr const char* kMaskSaveName = "名称未設定";
inline constexpr const char* kBmpExtension = ".bmp";

// The information panel's texts.
inline constexpr const char* kCurrentSizeText = "現在編集中の画像サイズは    Width = ";
inline constexpr const char* kSelectedSizeText = "選択されている画像サイズは   Width = ";
inline constexpr const char* kLengthText = " pixels , Length = ";
inline constexpr const char* kPixelsText = " pixels";
struct DepthText {
  int bitCount;
  const char* text;
};
inline constexpr DepthText kDepthTexts[] = {
    {1, "2色：非対応形式です。"},          {4, "16色：非対応形式です。"},
    {8, "256色：対応形式です。"},          {16, "32000色：非対応形式です。"},
    {24, "24ビット色：対応形式です。"},    {32, "32ビット色：非対応形式です。"},
};

}  // namespace res::compose
