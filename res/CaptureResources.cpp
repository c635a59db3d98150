/*
 * Defines the capture range panel and the capture settings dialog as DialogTemplate data. Each
 * template gives an id, a caption, a rectangle, style flags and its controls, and each control
 * gives its id, class, styles, text and rectangle. Ids 1 and 2 are the OK and cancel buttons, and
 * -1 marks the static labels and group boxes that have no id of their own.
 */
#include "res/CaptureResources.h"

namespace res {

// OK and キャンセル stay hidden: Enter does nothing, Escape and the close box
// cancel the panel.
const DialogTemplate kCaptureRangeTemplate = {
    IDD_CAPTURE_RANGE, "", {0, 0, 196, 125}, DS_VISIBLE | DS_SYSMENU | DS_THICKFRAME,
    {
        {static_cast<int>(IDC_TEST_SHOT), PushButton, WS_TABSTOP, "試し撮り", {9, 0, 42, 14}},
        {static_cast<int>(IDC_SET_RANGE), PushButton, WS_TABSTOP, "範囲設定", {9, 14, 42, 14}},
        {1, PushButton, WS_HIDDEN | BS_DEFAULT | WS_TABSTOP, "OK", {146, 111, 50, 14}},
        {2, PushButton, WS_HIDDEN | WS_TABSTOP, "ｷｬﾝｾﾙ", {0, 111, 50, 14}},
    }};

// Each of the three stop conditions puts a check box and an edit box on one row. Their labels
// state ranges of 1 to 20000 frames, 1 to 180 minutes and 1 to 100 GB. The disk check box has no
// text and starts disabled, and its sentence is a separate static beside it. The frame-folder edit
// box is read-only and sits next to the browse button. The free-space label has an id, unlike the
// fixed labels.
const DialogTemplate kCaptureSettingsTemplate = {
    IDD_CAPTURE_SETTINGS, "コマ撮り設定", {0, 0, 327, 332}, DS_MODALFRAME | DS_SYSMENU,
    {
        {1, PushButton, BS_DEFAULT | WS_TABSTOP, "OK", {209, 311, 50, 14}},
        {2, PushButton, WS_TABSTOP, "ｷｬﾝｾﾙ", {270, 311, 50, 14}},
        {-1, Static, 0, "コマ撮り時間の間隔（ミリ秒）", {30, 53, 83, 8}},
        {static_cast<int>(IDC_INTERVAL), Edit, WS_BORDER | WS_TABSTOP, "", {123, 51, 49, 14}},
        {static_cast<int>(IDC_FRAME_FOLDER), Edit, WS_BORDER | ES_READONLY | WS_TABSTOP, "", {36, 222, 250, 14}},
        {static_cast<int>(IDC_BROWSE_FOLDER), PushButton, WS_TABSTOP, "参照", {235, 238, 50, 14}},
        {-1, GroupBox, 0, "コマ撮り停止の条件", {24, 109, 271, 76}},
        {static_cast<int>(IDC_FRAME_LIMIT_CHECK), CheckBox, WS_TABSTOP,
         "指定枚数に達したら停止する。（1枚～20000枚）", {41, 128, 153, 10}},
        {static_cast<int>(IDC_TIME_LIMIT_CHECK), CheckBox, WS_TABSTOP,
         "指定時間に達したら停止する。（1分～180分）", {41, 144, 146, 10}},
        {static_cast<int>(IDC_DISK_LIMIT_CHECK), CheckBox, WS_DISABLED | WS_TABSTOP, "", {41, 159, 10, 8}},
        {static_cast<int>(IDC_FRAME_LIMIT), Edit, WS_BORDER | WS_TABSTOP, "", {214, 125, 40, 14}},
        {static_cast<int>(IDC_TIME_LIMIT), Edit, WS_BORDER | WS_TABSTOP, "", {214, 141, 40, 14}},
        {static_cast<int>(IDC_DISK_LIMIT), Edit, WS_BORDER | WS_TABSTOP, "", {214, 158, 40, 14}},
        {static_cast<int>(IDC_FREE_SPACE), Static, 0, "ディスクドライブの空き容量・・・＞", {82, 242, 144, 8}},
        {-1, Static, 0, "枚", {256, 129, 8, 8}},
        {-1, Static, 0, "分", {256, 145, 8, 8}},
        {-1, Static, 0, "GB", {255, 162, 10, 8}},
        {-1, Static, 0, "保存ファイル名", {30, 33, 45, 8}},
        {static_cast<int>(IDC_FILE_PREFIX), Edit, WS_BORDER | WS_TABSTOP, "", {123, 31, 49, 14}},
        {-1, GroupBox, 0, "コマ画像保存用フォルダの設定", {24, 205, 271, 76}},
        {-1, Static, 0, "例えば、1秒間隔でコマ撮りしたい場合は1000に設定してください。", {93, 68, 190, 8}},
        {-1, GroupBox, 0, "コマ撮り条件", {24, 14, 271, 76}},
        {-1, Static, 0, "（1GB～100GB）", {155, 171, 47, 8}},
        {-1, Static, 0, "ハードディスクの残存容量が少なくなると停止する。", {51, 160, 149, 8}},
    }};

}  // namespace res
