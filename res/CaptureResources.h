// Resources of the time-lapse capture: the range panel (200) and the
// settings dialog (202) with their control ids, the five capture commands
// with their menu texts and prompts, and the capture's messages.
#pragma once

#include "platform/core/Types.h"
#include "res/ResourceFormat.h"

namespace res {

// The range panel: modeless, movable and resizable, shown over the part of
// the screen to capture.
constexpr UINT IDD_CAPTURE_RANGE = 200;
constexpr UINT IDC_TEST_SHOT = 1230;  // 試し撮り
constexpr UINT IDC_SET_RANGE = 1232;  // 範囲設定
extern const DialogTemplate kCaptureRangeTemplate;

// The settings dialog.
constexpr UINT IDD_CAPTURE_SETTINGS = 202;
constexpr UINT IDC_INTERVAL = 1233;
constexpr UINT IDC_DISK_LIMIT_CHECK = 1234;
constexpr UINT IDC_BROWSE_FOLDER = 1235;
constexpr UINT IDC_FRAME_FOLDER = 1236;
constexpr UINT IDC_FRAME_LIMIT = 1237;
constexpr UINT IDC_TIME_LIMIT = 1238;
constexpr UINT IDC_DISK_LIMIT = 1239;
constexpr UINT IDC_FRAME_LIMIT_CHECK = 1240;
constexpr UINT IDC_TIME_LIMIT_CHECK = 1241;
constexpr UINT IDC_FREE_SPACE = 1245;
constexpr UINT IDC_FILE_PREFIX = 1246;
extern const DialogTemplate kCaptureSettingsTemplate;

// Commands of the capture (document commands; the effect menu that lists
// them is not loaded, so they are reached by id).
constexpr UINT ID_TIMELAPSE_RANGE = 33079;
constexpr UINT ID_TIMELAPSE_START = 33084;
constexpr UINT ID_TIMELAPSE_STOP = 33085;
constexpr UINT ID_TIMELAPSE_SETTINGS = 33086;
constexpr UINT ID_TIMELAPSE_PAUSE = 33091;

struct CaptureCommandText {
  UINT id;
  const char* menuText;
  const char* prompt;  // status text, "\n", tooltip
};
// In menu order.
inline constexpr CaptureCommandText kCaptureCommands[5] = {
    {ID_TIMELAPSE_START, "開始", "コマ撮り開始\nコマ撮り開始"},
    {ID_TIMELAPSE_STOP, "停止", "コマ撮り停止\nコマ撮り停止"},
    {ID_TIMELAPSE_PAUSE, "一時停止", "コマ撮り一時停止\nコマ撮り一時停止"},
    {ID_TIMELAPSE_RANGE, "範囲", "コマ撮り範囲\nコマ撮り範囲"},
    {ID_TIMELAPSE_SETTINGS, "設定", "コマ撮り設定\nコマ撮り設定"},
};

// Messages and titles.
inline constexpr const char* kFrameLimitReached = "コマ撮り枚数が指定枚数に達しました。処理を停止します。";
inline constexpr const char* kDiskLimitReached = "ハードディスクの残存容量が設定値に達しました。処理を停止します。";
inline constexpr const char* kTimeLimitReached = "コマ撮り時間が指定時間に達しました。処理を停止します。";
inline constexpr const char* kCaptureOverrun = "処理が間に合いません。";
inline constexpr const char* kFrameSaveFailed = "コマ画像を保存できませんでした。処理を停止します。";
inline constexpr const char* kAddFolderTitle = "追加するフォルダを選択してください。";
inline constexpr const char* kFrameFolderTitle = "コマ画像を保存するフォルダを指定してください。";
inline constexpr const char* kFreeSpaceLabel = "ディスクドライブの空き容量　・・・＞　";

}  // namespace res
