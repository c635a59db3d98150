// Command routing: command ids, handlers and update handlers.
//
// A command is a number (a menu item, a toolbar button, an accelerator or a
// command sent by code all carry one). Each object that can handle commands
// is a CommandTarget and binds handlers to ids, usually in its constructor:
//
//   BindCommand(ID_VIEW_FIT, [this] { OnViewFit(); });
//   BindUpdate(ID_VIEW_FIT, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_bFit); });
//   BindCommandRange(33000, 33010, [this](UINT id) { OnMode(id); });
//
// The process-wide router (ui::router()) sends a command along the route
// active view -> document -> frame -> application; the first target that
// binds the id runs it and the rest are not asked. Update handlers are found
// the same way. When no target has an update handler for an id, the command
// is enabled if some target on the route handles it and disabled otherwise,
// so menu items without a handler grey out by themselves.
//
// Menus, toolbars and accelerators (platform/qt/CommandUi.h) carry the id
// and call router().Execute(id); they run Update(id) before a menu shows and
// on idle for the toolbar. Tests fire commands with router().Execute(id).
//
// A target unregisters itself from the router when it is destroyed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

namespace ui {

// Ids the application framework itself defines; the program's own ids live
// with its resources.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;  // .. FILE4 = 57619
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP_INDEX = 57666;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
constexpr UINT ID_VIEW_REBAR = 59396;

// What an update handler sets for one command: enabled, check mark, text.
class CmdUI {
 public:
  explicit CmdUI(UINT id) : m_nID(id) {}

  void Enable(bool on = true) { enabled = on; enableSet = true; }
  // 0 unchecked, 1 checked, 2 indeterminate.
  void SetCheck(int check = 1) { checked = check; checkSet = true; }
  void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
  void SetText(const std::string& t) { text = t; textSet = true; }

  UINT m_nID;
  bool enabled = true;
  bool enableSet = false;
  int checked = 0;
  bool checkSet = false;
  std::string text;
  bool textSet = false;
  bool handled = false;  // an update handler ran
};

class CommandTarget {
 public:
  CommandTarget() = default;
  virtual ~CommandTarget();
  CommandTarget(const CommandTarget&) = delete;
  CommandTarget& operator=(const CommandTarget&) = delete;

  void BindCommand(UINT id, std::function<void()> handler);
  void BindCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
  void BindUpdate(UINT id, std::function<void(CmdUI&)> handler);
  void BindUpdateRange(UINT first, UINT last, std::function<void(CmdUI&)> handler);

  bool HandlesCommand(UINT id) const;
  bool HandlesUpdate(UINT id) const;

  // Runs this target's own handler for id; false when it binds none.
  // Targets that add their own children to the route override these.
  virtual bool OnCmdMsg(UINT id);
  virtual bool OnUpdateCmdUI(CmdUI& cmd);

 private:
  struct CommandEntry {
    UINT first;
    UINT last;
    std::function<void(UINT)> handler;
  };
  struct UpdateEntry {
    UINT first;
    UINT last;
    std::function<void(CmdUI&)> handler;
  };
  const CommandEntry* FindCommand(UINT id) const;
  const UpdateEntry* FindUpdate(UINT id) const;
  // Later bindings win over earlier ones, so a derived class can rebind.
  std::vector<CommandEntry> commands_;
  std::vector<UpdateEntry> updates_;
};

class CommandRouter {
 public:
  void SetActiveView(CommandTarget* view) { view_ = view; }
  void SetDocument(CommandTarget* document) { document_ = document; }
  void SetFrame(CommandTarget* frame) { frame_ = frame; }
  void SetApplication(CommandTarget* app) { app_ = app; }
  CommandTarget* ActiveView() const { return view_; }
  CommandTarget* Document() const { return document_; }
  CommandTarget* Frame() const { return frame_; }
  CommandTarget* Application() const { return app_; }

  // The targets in routing order, without the empty slots.
  std::vector<CommandTarget*> Route() const;

  // Sends the command along the route; false when no target handles it.
  bool Execute(UINT id);
  // Runs the update handler for id along the route and returns the state.
  CmdUI Update(UINT id);
  // Update first, then Execute when enabled (menu items, toolbar buttons and
  // accelerators use this so a disabled command never runs).
  bool ExecuteIfEnabled(UINT id);

  // Called by a target that is going away.
  void Forget(CommandTarget* target);

  // The last guard against a memory shortage: a command that lets
  // std::bad_alloc out ends in Execute, which calls this handler instead of
  // letting the exception end the program; the Qt event dispatch calls it
  // through HandleOutOfMemory for everything else. The handler tells the
  // user; with `outermost` (nothing else was running beneath the command or
  // event) it also puts the program back at rest, since no operation is
  // left to do so. Without a handler the exception goes on.
  void SetOutOfMemoryHandler(std::function<void(bool outermost)> handler) { outOfMemory_ = std::move(handler); }
  // Runs the handler; false when none is installed.
  bool HandleOutOfMemory(bool outermost);
  // Commands running now (one inside another counts twice).
  int ExecuteDepth() const { return executeDepth_; }

 private:
  CommandTarget* view_ = nullptr;
  CommandTarget* document_ = nullptr;
  CommandTarget* frame_ = nullptr;
  CommandTarget* app_ = nullptr;
  std::function<void(bool)> outOfMemory_;
  int executeDepth_ = 0;
};

CommandRouter& router();

}  // namespace ui
