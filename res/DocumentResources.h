// Resource ids and texts of the document core: its command ids, the
// messages of undo and redo, the history-file prefix and the processing
// dialog's template (210).
#pragma once

#include "platform/core/Types.h"
#include "res/ResourceFormat.h"

namespace res {

// Strings.
inline constexpr const char* kHistoryFilePrefix = "zbwpx_temp_";                  // string 61451
inline constexpr const char* IDS_UNDO_AT_START = "初期状態です。元に戻せません。";  // string 61454
inline constexpr const char* IDS_REDO_AT_END = "最新状態です。やり直せません。";    // string 61455
inline constexpr const char* kOpenFailedMessage = "ファイルを開けませんでした。";
// Said once at start when no folder for the history files can be made.
inline constexpr const char* kNoHistoryFolderMessage =
    "作業用の一時フォルダーを作成できませんでした。元に戻す・やり直しは使用できません。";

// Document commands of the core.
constexpr UINT ID_EDIT_UNDO_STEP = 32884;          // 元に戻す (hidden)
constexpr UINT ID_EDIT_REDO_STEP = 32885;          // やり直す (hidden)
constexpr UINT ID_COMPOSE_MODE = 32886;            // 合成モード (update only)
constexpr UINT ID_FILE_OPEN_BACK_IMAGE = 32899;    // update only
constexpr UINT ID_MOSAIC_ADD_FOLDER = 33099;
constexpr UINT ID_MOSAIC_CLEAR_MATERIALS = 33100;
constexpr UINT ID_POINT_REINSERT = 33124;          // hidden
// Ids the document binds to a handler that does nothing; 65535 also has an
// update handler that does nothing.
constexpr UINT kDocumentEmptyHookIds[8] = {32776, 32778, 32819, 32841, 32878, 32895, 32980, 65535};

// The processing dialog: modeless, shows itself when created.
constexpr UINT IDD_PROCESSING = 210;
constexpr UINT IDC_ABORT_PROCESSING = 1248;  // 中止
extern const DialogTemplate kProcessingTemplate;

}  // namespace res
