// The program's resources as plain data: dialog templates, menus,
// accelerators, toolbars and string tables. Each table is written once in a
// .cpp of its owner (a dialog beside its class, the main menu in app/) and
// handed to the Qt builders (platform/qt/CDialog.h, platform/qt/CommandUi.h).
//
// A dialog template, sizes in dialog units (converted with fixed base units
// 6 x 12, platform/ui/DialogUnits.h):
//
//   const res::DialogTemplate kAboutTemplate = {
//       100, "ﾊﾞｰｼﾞｮﾝ情報", {0, 0, 191, 69}, res::DS_MODALFRAME,
//       {
//           {128, res::Icon, 0, "", {11, 17, 20, 20}},
//           {-1, res::Static, 0, "Zanthorp Version 1.0", {40, 10, 119, 8}},
//           {1, res::PushButton, res::BS_DEFAULT | res::WS_GROUP, "OK", {134, 7, 50, 14}},
//       }};
//
// A menu (a popup is an item with children; id 0 without children and
// text is a separator; "\t" separates the shortcut shown at the right):
//
//   const res::Menu kMainMenu = {
//       {"ファイル(&F)", 0, {
//            {"新規作成(&N)\tCtrl+N", ui::ID_FILE_NEW},
//            res::Separator(),
//            {"アプリケーションの終了(&X)", ui::ID_APP_EXIT}}}};
//
// Accelerators name keys in Qt's portable form ("Ctrl+N", "F6",
// "Shift+F6", "Alt+Backspace").
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

namespace res {

// ---- dialog templates ----

enum ControlKind {
  Static,       // a text label
  Picture,      // a frame that code draws on (black frame, etched frame)
  Icon,         // the application icon
  GroupBox,
  PushButton,
  CheckBox,     // automatic check box
  RadioButton,  // automatic radio button; a group starts at WS_GROUP
  Edit,
  Trackbar,     // slider
  Progress,
  ListBox,
  ComboBox,     // drop-down list
  SpinButton,
};

// Style bits of a control or a dialog (our own numbering).
enum : unsigned {
  WS_HIDDEN = 1u << 0,      // created hidden
  WS_DISABLED = 1u << 1,
  WS_GROUP = 1u << 2,       // starts a radio group
  WS_TABSTOP = 1u << 3,
  WS_BORDER = 1u << 4,
  BS_DEFAULT = 1u << 5,     // default push button
  ES_READONLY = 1u << 6,
  ES_RIGHT = 1u << 7,       // right-aligned text (edits and statics)
  ES_CENTER = 1u << 8,      // centred text (edits and statics)
  ES_NUMBER = 1u << 9,
  ES_MULTILINE = 1u << 10,
  TBS_VERT = 1u << 11,      // vertical slider
  TBS_BOTH = 1u << 12,      // ticks on both sides
  TBS_NOTICKS = 1u << 13,
  SS_BLACKFRAME = 1u << 14,
  SS_ETCHEDFRAME = 1u << 15,
  SS_SUNKEN = 1u << 16,
  PBS_SMOOTH = 1u << 17,
  LBS_NOSEL = 1u << 18,
  // dialog styles
  DS_MODALFRAME = 1u << 20,
  DS_VISIBLE = 1u << 21,    // a modeless dialog that shows itself when created
  DS_CHILD = 1u << 22,      // a dialog bar docked in a frame
  DS_SYSMENU = 1u << 23,
  DS_THICKFRAME = 1u << 24,  // a sizing border: the user resizes the window
};

struct DluRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct Control {
  int id = -1;  // -1 for labels that code never addresses
  ControlKind kind = Static;
  unsigned style = 0;
  std::string text;
  DluRect rect;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  DluRect rect;
  unsigned style = DS_MODALFRAME;
  std::vector<Control> controls;
  // The designed font; it is mapped to an installed Japanese face
  // (platform/qt/CDialog.h), and sizes never depend on it.
  std::string fontFace = "ＭＳ Ｐゴシック";
  int fontPoints = 9;
};

// ---- menus, accelerators, toolbars ----

struct MenuItem {
  std::string text;
  UINT id = 0;
  std::vector<MenuItem> items{};  // a popup when not empty
  bool IsSeparator() const { return id == 0 && items.empty() && text.empty(); }
  bool IsPopup() const { return !items.empty(); }
};
using Menu = std::vector<MenuItem>;
inline MenuItem Separator() { return MenuItem{}; }

struct Accelerator {
  std::string keys;
  UINT id = 0;
};
using AcceleratorTable = std::vector<Accelerator>;

struct ToolbarButton {
  UINT id = 0;              // 0: separator
  std::string tip;          // tooltip and status text
  std::string icon;         // resource path of the button image (":/toolbar/open.png")
};
using Toolbar = std::vector<ToolbarButton>;

// ---- string tables ----

// Adds entries to the process-wide string table (later entries replace
// earlier ones with the same id).
inline std::map<UINT, std::string>& StringTable() {
  static std::map<UINT, std::string> table;
  return table;
}
inline void AddStrings(std::initializer_list<std::pair<UINT, const char*>> entries) {
  for (const auto& e : entries) StringTable()[e.first] = e.second;
}
// The string of id, or "" when the table has none.
inline std::string LoadString(UINT id) {
  auto it = StringTable().find(id);
  return it == StringTable().end() ? std::string() : it->second;
}

}  // namespace res
