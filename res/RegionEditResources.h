// Ids and texts of the region edits' own commands: confirming an edit into
// the image, taking a confirmation back, and saving either image as JPEG.
// The edits and quick fixes themselves are rows of
// effects/commands/RegionEditTable.cpp.
#pragma once

#include "platform/core/Types.h"

namespace res::region_edit {

constexpr UINT ID_SAVE_RIGHT_IMAGE = 33103;  // 右の画像を保存　→
constexpr UINT ID_CONFIRM_EDIT = 33120;      // 編集を確定
constexpr UINT ID_UNDO_CONFIRM = 33121;      // 確定の取り消し
constexpr UINT ID_SAVE_LEFT_IMAGE = 33122;   // ←　左の画像を保存

// History lines.
inline constexpr const char* kConfirmLine = "編集を確定";
inline constexpr const char* kUndoConfirmLine = "確定の取り消し";
inline constexpr const char* kSaveRightLine = "右の画像を保存";
inline constexpr const char* kSaveLeftLine = "左の画像を保存";

// The save dialog of both images.
inline constexpr const char* kSaveDefaultExt = ".jpg";
inline constexpr const char* kSaveDefaultName = "名称未設定";
inline constexpr const char* kSaveFilter = "Jpegファイル(*.jpg)|*.jpg";

}  // namespace res::region_edit
