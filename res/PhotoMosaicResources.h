// Resources of the photo mosaic: the settings dialog (209) and its control
// ids, the mosaic's commands with their menu texts and prompts, its file
// filters, the names of its state files and its messages.
#pragma once

#include "platform/core/Types.h"
#include "res/ResourceFormat.h"

namespace res::mosaic {

// The settings dialog.
constexpr UINT IDD_PHOTO_MOSAIC_SETTINGS = 209;
constexpr int IDC_SOURCE_WIDTH = 1055;       // the cut image's size, read-only
constexpr int IDC_SOURCE_HEIGHT = 1056;
constexpr int IDC_BACK_WIDTH = 1057;         // the mosaic's size, 500 .. 10000
constexpr int IDC_BACK_HEIGHT = 1058;
constexpr int IDC_TILE_SOURCE_WIDTH = 1059;  // the image's size, read-only
constexpr int IDC_TILE_SOURCE_HEIGHT = 1060;
constexpr int IDC_TILE_WIDTH = 1061;         // one tile's size, 10 .. 500
constexpr int IDC_TILE_HEIGHT = 1062;
constexpr int IDC_USABLE_MATERIALS = 1063;
constexpr int IDC_TOTAL_TILES = 1064;
constexpr int IDC_WEIGHT_BLUE = 1071;
constexpr int IDC_METHOD_LIST_REPEAT = 1072;  // リスト順繰返し
constexpr int IDC_METHOD_NEAREST = 1194;      // 最適画像, first of the group
constexpr int IDC_METHOD_SPREAD = 1195;       // リスト順全範囲, created hidden
constexpr int IDC_MATERIAL_LIST = 1199;       // 初期画像
constexpr int IDC_KEEP_BACK_ASPECT = 1247;
constexpr int IDC_KEEP_TILE_ASPECT = 1248;
constexpr int IDC_CORRECT_TILES = 1249;
constexpr int IDC_CORRECT_BACK = 1250;
constexpr int IDC_TILE_CORRECTION = 1251;
constexpr int IDC_BACK_CORRECTION = 1252;
constexpr int IDC_SCATTER = 1253;
constexpr int IDC_WEIGHT_RED = 1254;
constexpr int IDC_WEIGHT_GREEN = 1255;
constexpr int IDC_TILE_CORRECTION_VALUE = 1256;
constexpr int IDC_BACK_CORRECTION_VALUE = 1257;
constexpr int IDC_SCATTER_VALUE = 1258;
constexpr int IDC_WEIGHT_RED_VALUE = 1259;
constexpr int IDC_WEIGHT_GREEN_VALUE = 1260;
constexpr int IDC_WEIGHT_BLUE_VALUE = 1261;
extern const DialogTemplate kPhotoMosaicSettingsTemplate;

// Document commands (the menu and toolbars that list them are not loaded,
// so they are reached by id). 32899 is in DocumentResources.h.
constexpr UINT ID_FILE_SAVE_IMAGE_AS = 32900;
constexpr UINT ID_MOSAIC_SETTINGS = 33094;
constexpr UINT ID_MOSAIC_RUN = 33097;
constexpr UINT ID_MOSAIC_BACK = 33101;
constexpr UINT ID_MOSAIC_FORWARD = 33102;
constexpr UINT ID_MOSAIC_SAVE_TILE = 33112;

struct MosaicCommandText {
  UINT id;
  const char* menuText;  // "" for a command in no menu
  const char* prompt;    // status text, "\n", tooltip; "" for none
};
inline constexpr MosaicCommandText kMosaicCommands[] = {
    {32899, "ファイルを開く", "背景画像を開く\n背景画像を開く"},
    {ID_FILE_SAVE_IMAGE_AS, "別名で保存", "フォトモザイクを保存\nフォトモザイクを保存"},
    {33099, "", "コマ画像フォルダを追加\nコマ画像フォルダを追加"},
    {ID_MOSAIC_BACK, "", "戻る\n戻る"},
    {ID_MOSAIC_FORWARD, "", "進む\n進む"},
    {ID_MOSAIC_SETTINGS, "", "フォトモザイク設定\nフォトモザイク設定"},
    {ID_MOSAIC_RUN, "", "フォトモザイク実行\nフォトモザイク実行"},
};

// File choosers.
inline constexpr const char* kBackImageFilter = "Jpegファイル(*.jpg)|*.jpg";
inline constexpr const char* kSaveAsFilter = "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||";
inline constexpr const char* kSaveAsDefaultName = "名称未設定";
inline constexpr const char* kSaveTileFilter = "Jpegファイル(*.jpg)|*.jpg||";

// The states before and after the last run, in the temporary folder: files
// of their own, apart from the undo history's steps.
inline constexpr const char* kStateFileNames[2] = {"zbwpx_mosaic_before.tmp", "zbwpx_mosaic_after.tmp"};

// Messages.
inline constexpr const char* kSettingsCaption = "フォトモザイク設定";
inline constexpr const char* kCorrectTilesNotice =
    "色補正の「コマ画像を補正する。」をチェックします。不要ならチェックを外してください。";
inline constexpr const char* kDoneMessage = "完了";
inline constexpr const char* kNoMaterialMessage = "使用できるコマ画像がありません。";

}  // namespace res::mosaic
