// The size dialogs of the geometry commands: the resize dialog (a width and
// a height in pixels, keep-aspect, the interpolation) and the clean-reduce
// dialog (the same sizes, a 1:1 view of the image to pick the colour to
// leave out, and a thumbnail with the red frame that moves that view).
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

// Two size-dialog templates share one set of ids. The width and height edits, the keep-aspect box
// and the advice button keep the same numbers in both, so either dialog answers to the same id for
// the same field. The resize dialog adds the interpolation label and combo. The clean-reduce
// dialog drops those and adds the preview, the thumbnail, and the ignore-colour swatch and check
// box inside two group boxes.
constexpr UINT IDD_RESIZE = 193;
constexpr UINT IDD_CLEAN_REDUCE = 196;

constexpr int IDC_SIZE_WIDTH = 1218;
constexpr int IDC_SIZE_HEIGHT = 1219;
constexpr int IDC_KEEP_ASPECT = 1192;
// Ids are unique only within one dialog: 1057 and 1048 name other controls in other templates of
// this namespace.
constexpr int IDC_ADVICE = 1057;
constexpr int IDC_INTERPOLATION_LABEL = 1048;
constexpr int IDC_INTERPOLATION = 1214;
constexpr int IDC_IGNORE_SWATCH = 1221;
constexpr int IDC_IGNORE_COLOR = 1222;

// The two interpolation names, spelled exactly as the advice text quotes them.
inline constexpr const char* kNearestNeighbour = "ニアレストネイバー法";
inline constexpr const char* kBilinear = "バイリニア法";

inline constexpr const char* kResizeAdvice =
    "「補間アルゴリズム」は「バイリニア法」と「ニアレストネイバー法」の２種類から選択できます。\n"
    "「バイリニア法」では元画像の色を平均して拡大縮小後の画像の色を決めます。\n"
    "「ニアレストネイバー法」では拡大縮小後の画像の色は元画像に使われている色の中から選ばれます。\n\n"
    "一般的には「バイリニア法」の方が綺麗に拡大縮小できますが、元画像の色をそのまま使う必要がある場合は"
    "「ニアレストネイバー法」を選択してください。";
// Its last sentence points at the upper-left picture, which in the clean-reduce template is the
// preview frame at 7, 7.
inline constexpr const char* kCleanReduceAdvice =
    "「綺麗に縮小」は縮小画像の各ピクセルの色を決定するのに、元画像のピクセルの色をぼかします。\n"
    "「無視する色」に設定された色はぼかす対象になりません。\n"
    "そのため「無視する色」の周囲は縮小後もシャープさが保たれます。\n\n"
    "「無視する色」の設定は「指定色を無視する」をチェックした状態で、左上の画像内をクリックすることでできます。";

// A blank, tab-stop edit box for a pixel count, used by both templates so the two size fields look
// alike.
inline Control SizeEdit(int id, DluRect rect) { return {id, Edit, WS_TABSTOP, "", rect}; }

inline const DialogTemplate kResizeTemplate = {
    IDD_RESIZE, "拡大・縮小", {0, 0, 251, 117}, DS_MODALFRAME | DS_SYSMENU,
    {
        Label(-1, "幅（ピクセル数）", {10, 12, 76, 8}),
        SizeEdit(IDC_SIZE_WIDTH, {90, 10, 60, 14}),
        Label(-1, "高さ（ピクセル数）", {10, 32, 76, 8}),
        SizeEdit(IDC_SIZE_HEIGHT, {90, 30, 60, 14}),
        {IDC_KEEP_ASPECT, CheckBox, WS_TABSTOP, "アスペクト比を保つ", {10, 52, 110, 10}},
        Label(IDC_INTERPOLATION_LABEL, "補間アルゴリズム", {10, 74, 76, 8}),
        {IDC_INTERPOLATION, ComboBox, WS_TABSTOP, "", {90, 72, 100, 40}},
        {IDC_ADVICE, PushButton, WS_TABSTOP, "アドバイス", {10, 96, 50, 14}},
        OkButton({194, 7}),
        CancelButton({194, 24}),
    }};

// The size edits shrink from 60 to 46 units wide so they end at 136, inside the 135-wide size
// group that spans 7 to 142.
inline const DialogTemplate kCleanReduceTemplate = {
    IDD_CLEAN_REDUCE, "綺麗に縮小", {0, 0, 291, 243}, DS_MODALFRAME | DS_SYSMENU,
    {
        PreviewFrame({7, 7, 135, 129}),
        ThumbnailFrame({154, 7, 130, 129}),
        {-1, GroupBox, 0, "サイズ設定", {7, 142, 135, 64}},
        Label(-1, "幅（ピクセル数）", {13, 157, 76, 8}),
        SizeEdit(IDC_SIZE_WIDTH, {90, 155, 46, 14}),
        Label(-1, "高さ（ピクセル数）", {13, 175, 76, 8}),
        SizeEdit(IDC_SIZE_HEIGHT, {90, 173, 46, 14}),
        {IDC_KEEP_ASPECT, CheckBox, WS_TABSTOP, "アスペクト比を保つ", {13, 191, 110, 10}},
        {-1, GroupBox, 0, "無視する色", {154, 142, 130, 64}},
        PictureFrame(IDC_IGNORE_SWATCH, {162, 160, 20, 20}),
        {IDC_IGNORE_COLOR, CheckBox, WS_TABSTOP, "指定色を無視する", {190, 166, 90, 10}},
        {IDC_ADVICE, PushButton, WS_TABSTOP, "アドバイス", {7, 222, 50, 14}},
        OkButton({178, 222}),
        CancelButton({234, 222}),
    }};

}  // namespace res::effects
