// The file-save step the result saves and the region edits' image saves
// share: the save dialog (default extension, default name, filter, read-only
// box hidden, overwrite prompt), then the write with the processing flag
// set, the frame window disabled and the wait cursor shown.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Types.h"

class CSorrelinDoc;
class PointEditView;

namespace document_saves {

struct SaveDialog {
  const char* defaultExt;
  const char* defaultName;
  const char* filter;
};

// Runs the save dialog; the chosen path on OK.
bool AskSavePath(const SaveDialog& dialog, std::string& path);

// Asks for a path, then writes through write(path). After a write `shownIn`
// is repainted, the frame enabled and written(path) run; after a failure the
// user is told "ファイルを保存できませんでした。" and the main view is
// repainted. The flag and the wait cursor end last. True when written.
bool SaveThroughDialog(CSorrelinDoc& doc, const SaveDialog& dialog, const std::function<BOOL(const char*)>& write,
                       PointEditView* shownIn, const std::function<void(const std::string&)>& written = nullptr);

}  // namespace document_saves
