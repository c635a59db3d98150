/*
 * Defines the frame's main menu, accelerators and toolbar, and the status bar, history bar and
 * about box templates that res/ShellResources.h declares. The standard command ids come from
 * platform/ui/Commands.h.
 */
#include "res/ShellResources.h"

#include "platform/ui/Commands.h"

namespace res {
namespace {
// Builds a leaf item with no children, so IsPopup is false for it. It counts as a separator only
// when the id is 0 and the text is also empty.
MenuItem Item(const char* text, UINT id) { return MenuItem{text, id, {}}; }
}  // namespace

// The recent-file entry takes four consecutive ids starting at ui::ID_FILE_MRU_FILE1, and only the
// first has text. The other three have empty text, but their ids are not zero, so IsSeparator is
// false for them. Each popup has id 0 and children.
const Menu kMainMenu = {
    {"ファイル", 0, {
         Item("画像を開く", ID_FILE_OPEN_IMAGE),
         Separator(),
         Item("ポイントの保存", ID_POINT_SAVE),
         Item("ポイントの読み込み", ID_POINT_LOAD),
         Separator(),
         Item("最近使ったファイル", ui::ID_FILE_MRU_FILE1),
         Item("", ui::ID_FILE_MRU_FILE1 + 1),
         Item("", ui::ID_FILE_MRU_FILE1 + 2),
         Item("", ui::ID_FILE_MRU_FILE1 + 3),
         Separator(),
         Item("終了", ui::ID_APP_EXIT),
     }},
    {"編集", 0, {
         Item("切り抜き", ID_EDIT_CUT_OUT),
         Separator(),
         Item("全削除", ID_POINT_DELETE_ALL),
     }},
    {"設定", 0, {
         Item("ポイント色", ID_SETTING_POINT_COLOR),
         Item("背景色", ID_SETTING_BACKGROUND_COLOR),
         Item("ポイント追加の感度", ID_SETTING_POINT_SENSITIVITY),
         Separator(),
         {"ウィンドウ分割", 0, {
              Item("左1、右２", ID_SETTING_SPLIT_LEFT1_RIGHT2),
              Item("横３分割", ID_SETTING_SPLIT_THREE),
          }},
     }},
    {"ヘルプ", 0, {
         Item("使い方", ID_HELP_USAGE),
         Separator(),
         Item("バージョン情報...", ui::ID_APP_ABOUT),
     }},
};

// The standard keys; undo, cut, copy and paste have no command behind them.
const AcceleratorTable kMainAccelerators = {
    {"Ctrl+N", ui::ID_FILE_NEW},
    {"Ctrl+O", ui::ID_FILE_OPEN},
    {"Ctrl+P", ui::ID_FILE_PRINT},
    {"F6", ui::ID_NEXT_PANE},
    {"Shift+F6", ui::ID_PREV_PANE},
    {"Ctrl+Z", ui::ID_EDIT_UNDO},
    {"Alt+Backspace", ui::ID_EDIT_UNDO},
    {"Ctrl+X", ui::ID_EDIT_CUT},
    {"Shift+Del", ui::ID_EDIT_CUT},
    {"Ctrl+C", ui::ID_EDIT_COPY},
    {"Ctrl+Ins", ui::ID_EDIT_COPY},
    {"Ctrl+V", ui::ID_EDIT_PASTE},
    {"Shift+Ins", ui::ID_EDIT_PASTE},
};

// Button images are drawn by the frame (16 x 15 pixels).
const Toolbar kMainToolbar = {
    {ID_FILE_OPEN_IMAGE, "画像を開く", ""},
    {0, "", ""},
    {ID_EDIT_CUT_OUT, "切り抜き", ""},
    {0, "", ""},
    {ID_HELP_USAGE, "使い方", ""},
};

// IDD_STATUS_BAR reuses 128, the same value as IDR_MAINFRAME, and DS_CHILD makes it a docked bar.
// The hidden progress bar at x 6 lies under the position text, which runs from x 9 to 777.
const DialogTemplate kStatusBarTemplate = {
    int(IDD_STATUS_BAR), "", {0, 0, 778, 12}, DS_CHILD,
    {
        {int(IDC_OPERATION_TEXT), Static, 0, "", {451, 2, 326, 8}},
        {int(IDC_PROGRESS), Progress, WS_HIDDEN | WS_BORDER | PBS_SMOOTH, "", {6, 0, 146, 12}},
        {int(IDC_POSITION_TEXT), Static, 0, "", {9, 1, 768, 8}},
    }};

// The step list starts disabled. Its id 1199 is also the list id of the step picker in
// CompositionResources.h.
const DialogTemplate kHistoryBarTemplate = {
    int(IDD_HISTORY_BAR), "", {0, 0, 146, 284}, DS_CHILD,
    {
        {int(IDC_HISTORY_LIST), ListBox, WS_DISABLED | WS_BORDER | WS_TABSTOP, "", {7, 7, 132, 215}},
    }};

// The icon control uses IDR_MAINFRAME as its id, which names the application icon.
const DialogTemplate kAboutTemplate = {
    int(IDD_ABOUTBOX), "ﾊﾞｰｼﾞｮﾝ情報", {0, 0, 191, 69}, DS_MODALFRAME | DS_SYSMENU,
    {
        {int(IDR_MAINFRAME), Icon, 0, "", {11, 17, 20, 20}},
        {-1, Static, 0, "Zanthorp バージョン 1.0", {40, 10, 119, 8}},
        {-1, Static, 0, "写真の切り抜きと効果のツール", {40, 25, 119, 8}},
        {1, PushButton, BS_DEFAULT | WS_GROUP, "OK", {134, 48, 50, 14}},
    }};

}  // namespace res
