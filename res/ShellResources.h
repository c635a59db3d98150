// Resource ids and texts of the application shell: the application title,
// the document type, the commands of the main menu, the toolbar and the
// frame, and the controls of the status and history bars.
#pragma once

#include "platform/core/Types.h"
#include "res/ResourceFormat.h"

namespace res {

// Strings.
inline constexpr const char* kAppTitle = "Zanthorp";                 // string 57344
inline constexpr const char* kCompanyKey = "TessalyWorks";           // string 61460
inline constexpr const char* kUsagePage = "\\Tukaikata\\Tukaikata.htm";  // string 61466
inline constexpr const char* kManualPage = "\\manual\\index.html";   // string 61463
inline constexpr const char* kDrawProgram = "Brindale";
// Document type: window title, new-document name, file type name, filter,
// extension, type id, type name.
inline constexpr const char* kDocumentType =
    "Sorrelin\n\nSorrel\nSorrel ﾌｧｲﾙ (*.srl)\n.srl\nSorrelin.Document\nSorrel Document";

// The maker's pages.
inline constexpr const char* kHomePageUrl = "https://www.tessalyworks.example/";
inline constexpr const char* kAuthorPageUrl = "https://www.tessalyworks.example/author/";

// Resources.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_STATUS_BAR = 128;
constexpr UINT IDD_HISTORY_BAR = 163;
constexpr UINT IDR_TOOLBAR = 220;

// Status and history bar controls.
constexpr UINT IDC_OPERATION_TEXT = 1048;
constexpr UINT IDC_PROGRESS = 1186;
constexpr UINT IDC_POSITION_TEXT = 1063;
constexpr UINT IDC_HISTORY_LIST = 1199;

// Document commands on the main menu and the toolbar.
constexpr UINT ID_FILE_OPEN_IMAGE = 33098;
constexpr UINT ID_POINT_DELETE_ALL = 33128;
constexpr UINT ID_SETTING_POINT_COLOR = 33133;
constexpr UINT ID_EDIT_CUT_OUT = 33145;
constexpr UINT ID_SETTING_BACKGROUND_COLOR = 33149;
constexpr UINT ID_POINT_SAVE = 33150;
constexpr UINT ID_POINT_LOAD = 33151;
constexpr UINT ID_SETTING_POINT_SENSITIVITY = 33154;

// Frame commands.
constexpr UINT ID_SETTING_SPLIT_LEFT1_RIGHT2 = 33163;
constexpr UINT ID_SETTING_SPLIT_THREE = 33164;
constexpr UINT ID_HELP_USAGE = 33072;
constexpr UINT ID_HELP_MANUAL = 32904;
constexpr UINT ID_HELP_AUTHOR_PAGE = 32949;
constexpr UINT ID_HELP_HOME_PAGE = 33070;
constexpr UINT ID_FILE_LAUNCH_DRAW = 33173;
constexpr UINT ID_VIEW_FULL_SCREEN = 32976;
constexpr UINT ID_VIEW_TOOLBAR_SHOW = 32977;
constexpr UINT ID_VIEW_STATUSBAR_SHOW = 32978;
constexpr UINT ID_VIEW_HISTORY_SHOW = 32979;
// The composition tools 1 to 9, in the order of their values.
constexpr UINT kComposeToolIds[9] = {32826, 32827, 32828, 32829, 32889, 32888, 32894, 32891, 32892};

// The main menu, accelerators and toolbar of the frame (resource 128 and
// toolbar 220), the status bar (128) and history bar (163) templates and the
// about box (100).
extern const Menu kMainMenu;
extern const AcceleratorTable kMainAccelerators;
extern const Toolbar kMainToolbar;
extern const DialogTemplate kStatusBarTemplate;
extern const DialogTemplate kHistoryBarTemplate;
extern const DialogTemplate kAboutTemplate;

}  // namespace res
