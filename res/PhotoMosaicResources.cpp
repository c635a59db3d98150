/*
 * Holds the photo mosaic settings dialog, a 487 x 455 dialog-unit window whose caption is
 * kSettingsCaption, so the title and any message using that string stay the same. The selection
 * method is one radio group: IDC_METHOD_NEAREST carries WS_GROUP and starts it, and the two radios
 * after it follow. The "初期画像" label, which also carries WS_GROUP, ends the group, which keeps the
 * material list and the OK button out of it. IDC_METHOD_SPREAD sits in the group but is created
 * hidden, so only two choices show. The untitled box at (262, 33) frames the scatter and
 * colour-weight sliders under the 最適画像 radio. Each slider's value box sits on the same row just
 * past the slider's end: 322 + 112 = 434, and the box starts at 438.
 */
#include "res/PhotoMosaicResources.h"

namespace res::mosaic {

namespace {

// Style of the four size boxes the user types into, the background and tile widths and heights:
// bordered and reachable with Tab.
constexpr unsigned kNumber = WS_BORDER | WS_TABSTOP;
// Style of the twelve boxes that only display values: the source and tile-source sizes, the two
// counts and the six slider value boxes. They are bordered and read-only, and they are left out of
// the Tab order.
constexpr unsigned kShown = WS_BORDER | ES_READONLY;
// Style of the six sliders, the two corrections, scatter and the three colour weights: no tick
// marks, and reachable with Tab.
constexpr unsigned kSlider = TBS_NOTICKS | WS_TABSTOP;

}  // namespace

// Left: the background and tile sizes, the colour corrections and the
// counts; right: the selection method with its sliders and the material list.
const DialogTemplate kPhotoMosaicSettingsTemplate = {
    IDD_PHOTO_MOSAIC_SETTINGS, kSettingsCaption, {0, 0, 487, 455}, DS_MODALFRAME | DS_SYSMENU,
    {
        {-1, GroupBox, 0, "背景画像の設定", {7, 7, 232, 82}},
        {-1, Static, 0, "幅（ピクセル）", {104, 20, 60, 8}},
        {-1, Static, 0, "高さ（ピクセル）", {170, 20, 62, 8}},
        {-1, Static, 0, "元の画像サイズ", {15, 37, 85, 8}},
        {IDC_SOURCE_WIDTH, Edit, kShown, "", {104, 34, 58, 14}},
        {IDC_SOURCE_HEIGHT, Edit, kShown, "", {170, 34, 58, 14}},
        {-1, Static, 0, "拡大後の画像サイズ", {15, 55, 85, 8}},
        {IDC_BACK_WIDTH, Edit, kNumber, "", {104, 52, 58, 14}},
        {IDC_BACK_HEIGHT, Edit, kNumber, "", {170, 52, 58, 14}},
        {IDC_KEEP_BACK_ASPECT, CheckBox, WS_TABSTOP, "縦横比を保つ", {104, 72, 90, 10}},

        {-1, GroupBox, 0, "コマ画像の設定", {7, 96, 232, 82}},
        {-1, Static, 0, "幅（ピクセル）", {104, 109, 60, 8}},
        {-1, Static, 0, "高さ（ピクセル）", {170, 109, 62, 8}},
        {-1, Static, 0, "コマ用の画像サイズ", {15, 126, 85, 8}},
        {IDC_TILE_SOURCE_WIDTH, Edit, kShown, "", {104, 123, 58, 14}},
        {IDC_TILE_SOURCE_HEIGHT, Edit, kShown, "", {170, 123, 58, 14}},
        {-1, Static, 0, "一コマの画像サイズ", {15, 144, 85, 8}},
        {IDC_TILE_WIDTH, Edit, kNumber, "", {104, 141, 58, 14}},
        {IDC_TILE_HEIGHT, Edit, kNumber, "", {170, 141, 58, 14}},
        {IDC_KEEP_TILE_ASPECT, CheckBox, WS_TABSTOP, "縦横比を保つ", {104, 161, 90, 10}},

        {-1, GroupBox, 0, "色補正", {7, 185, 232, 104}},
        {IDC_CORRECT_TILES, CheckBox, WS_TABSTOP, "コマ画像を補正する。", {15, 199, 150, 10}},
        {IDC_TILE_CORRECTION, Trackbar, kSlider, "", {15, 212, 175, 15}},
        {IDC_TILE_CORRECTION_VALUE, Edit, kShown, "", {196, 212, 32, 14}},
        {IDC_CORRECT_BACK, CheckBox, WS_TABSTOP, "背景画像を補正する。", {15, 241, 150, 10}},
        {IDC_BACK_CORRECTION, Trackbar, kSlider, "", {15, 254, 175, 15}},
        {IDC_BACK_CORRECTION_VALUE, Edit, kShown, "", {196, 254, 32, 14}},

        {-1, GroupBox, 0, "枚数の確認", {7, 296, 232, 62}},
        {-1, Static, 0, "総コマ数", {15, 313, 100, 8}},
        {IDC_TOTAL_TILES, Edit, kShown, "", {130, 310, 70, 14}},
        {-1, Static, 0, "使用可能なコマ画像", {15, 334, 100, 8}},
        {IDC_USABLE_MATERIALS, Edit, kShown, "", {130, 331, 70, 14}},

        {-1, GroupBox, 0, "コマ画像選択方法", {247, 7, 233, 420}},
        {IDC_METHOD_NEAREST, RadioButton, WS_GROUP | WS_TABSTOP, "最適画像", {256, 21, 100, 10}},
        {IDC_METHOD_SPREAD, RadioButton, WS_HIDDEN, "リスト順全範囲", {256, 170, 100, 10}},
        {IDC_METHOD_LIST_REPEAT, RadioButton, 0, "リスト順繰返し", {256, 186, 100, 10}},
        {-1, GroupBox, 0, "", {262, 33, 210, 130}},
        {-1, Static, 0, "バラバラ度", {270, 50, 52, 8}},
        {IDC_SCATTER, Trackbar, kSlider, "", {322, 46, 112, 15}},
        {IDC_SCATTER_VALUE, Edit, kShown, "", {438, 46, 28, 14}},
        {-1, Static, 0, "赤を重視", {270, 78, 52, 8}},
        {IDC_WEIGHT_RED, Trackbar, kSlider, "", {322, 74, 112, 15}},
        {IDC_WEIGHT_RED_VALUE, Edit, kShown, "", {438, 74, 28, 14}},
        {-1, Static, 0, "緑を重視", {270, 106, 52, 8}},
        {IDC_WEIGHT_GREEN, Trackbar, kSlider, "", {322, 102, 112, 15}},
        {IDC_WEIGHT_GREEN_VALUE, Edit, kShown, "", {438, 102, 28, 14}},
        {-1, Static, 0, "青を重視", {270, 134, 52, 8}},
        {IDC_WEIGHT_BLUE, Trackbar, kSlider, "", {322, 130, 112, 15}},
        {IDC_WEIGHT_BLUE_VALUE, Edit, kShown, "", {438, 130, 28, 14}},
        {-1, Static, WS_GROUP, "初期画像", {266, 202, 60, 8}},
        {IDC_MATERIAL_LIST, ListBox, WS_BORDER | WS_TABSTOP, "", {266, 213, 204, 206}},

        {1, PushButton, BS_DEFAULT | WS_TABSTOP | WS_GROUP, "OK", {369, 434, 50, 14}},
        {2, PushButton, WS_TABSTOP, "ｷｬﾝｾﾙ", {430, 434, 50, 14}},
    }};

}  // namespace res::mosaic
