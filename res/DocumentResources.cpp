#include "res/DocumentResources.h"

namespace res {

// OK and キャンセル stay hidden: the only way out of the dialog is 中止.
const DialogTemplate kProcessingTemplate = {
    IDD_PROCESSING, "処理中", {0, 0, 187, 92}, DS_VISIBLE | DS_SYSMENU,
    {
        {1, PushButton, WS_HIDDEN | BS_DEFAULT | WS_TABSTOP, "OK", {130, 7, 50, 14}},
        {2, PushButton, WS_HIDDEN | WS_TABSTOP, "キャンセル", {130, 24, 50, 14}},
        {static_cast<int>(IDC_ABORT_PROCESSING), PushButton, WS_TABSTOP, "中止", {68, 60, 50, 14}},
    }};

}  // namespace res
