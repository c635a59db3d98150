/*
 * Stores each target's bindings as id ranges and runs the process-wide router over the fixed order
 * view, document, frame, application. Execute and Update ask each filled slot in turn and stop at
 * the first target whose OnCmdMsg or OnUpdateCmdUI returns true. A target's destructor clears it
 * from the router's slots, and Execute counts nesting so the out-of-memory handler knows whether
 * it is outermost.
 */
#include "platform/ui/Commands.h"

#include <new>
#include <utility>

namespace ui {

// Leaves the router's slot null rather than pointing at a destroyed target.
CommandTarget::~CommandTarget() { router().Forget(this); }

void CommandTarget::BindCommand(UINT id, std::function<void()> handler) {
  // A single id is stored as the range [id, id], with a wrapper that drops the id argument.
  commands_.push_back({id, id, [h = std::move(handler)](UINT) { h(); }});
}

void CommandTarget::BindCommandRange(UINT first, UINT last, std::function<void(UINT)> handler) {
  commands_.push_back({first, last, std::move(handler)});
}

void CommandTarget::BindUpdate(UINT id, std::function<void(CmdUI&)> handler) {
  updates_.push_back({id, id, std::move(handler)});
}

void CommandTarget::BindUpdateRange(UINT first, UINT last, std::function<void(CmdUI&)> handler) {
  updates_.push_back({first, last, std::move(handler)});
}

const CommandTarget::CommandEntry* CommandTarget::FindCommand(UINT id) const {
  // Searched newest first, so any later binding wins, even a single id over an earlier range:
  // after BindCommandRange(33000, 33010), a BindCommand(33005) takes 33005.
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    if (id >= it->first && id <= it->last) return &*it;
  }
  return nullptr;
}

const CommandTarget::UpdateEntry* CommandTarget::FindUpdate(UINT id) const {
  for (auto it = updates_.rbegin(); it != updates_.rend(); ++it) {
    if (id >= it->first && id <= it->last) return &*it;
  }
  return nullptr;
}

bool CommandTarget::HandlesCommand(UINT id) const { return FindCommand(id) != nullptr; }
bool CommandTarget::HandlesUpdate(UINT id) const { return FindUpdate(id) != nullptr; }

bool CommandTarget::OnCmdMsg(UINT id) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry) return false;
  // Copy: the handler may rebind or destroy this target.
  auto handler = entry->handler;
  handler(id);
  return true;
}

bool CommandTarget::OnUpdateCmdUI(CmdUI& cmd) {
  const UpdateEntry* entry = FindUpdate(cmd.m_nID);
  if (!entry) return false;
  auto handler = entry->handler;
  handler(cmd);
  // Marked handled even when the handler changed nothing, so Update stops here and the defaults
  // (enabled) stand.
  cmd.handled = true;
  return true;
}

std::vector<CommandTarget*> CommandRouter::Route() const {
  std::vector<CommandTarget*> route;
  for (CommandTarget* t : {view_, document_, frame_, app_}) {
    if (t) route.push_back(t);
  }
  return route;
}

bool CommandRouter::Execute(UINT id) {
  // The guard lowers the depth on every way out, a return or a rethrow included.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(executeDepth_);
  for (CommandTarget* t : {view_, document_, frame_, app_}) {
    try {
      // Only std::bad_alloc is caught here; other exceptions go on to the caller.
      if (t && t->OnCmdMsg(id)) return true;
    } catch (const std::bad_alloc&) {
      // The command is over; what it freed while unwinding lets the
      // handler tell the user.
      if (!HandleOutOfMemory(executeDepth_ == 1)) throw;
      // Reported as handled, so the caller does not try the command anywhere else.
      return true;
    }
  }
  return false;
}

bool CommandRouter::HandleOutOfMemory(bool outermost) {
  if (!outOfMemory_) return false;
  // Copy: the handler may replace itself.
  auto handler = outOfMemory_;
  handler(outermost);
  return true;
}

CmdUI CommandRouter::Update(UINT id) {
  CmdUI cmd(id);
  for (CommandTarget* t : {view_, document_, frame_, app_}) {
    if (t && t->OnUpdateCmdUI(cmd)) return cmd;
  }
  // HandlesCommand looks only at a target's own bindings, so commands that an overridden OnCmdMsg
  // passes to children do not enable the item here.
  bool handled = false;
  for (CommandTarget* t : {view_, document_, frame_, app_}) {
    if (t && t->HandlesCommand(id)) { handled = true; break; }
  }
  cmd.enabled = handled;
  return cmd;
}

bool CommandRouter::ExecuteIfEnabled(UINT id) {
  if (!Update(id).enabled) return false;
  return Execute(id);
}

void CommandRouter::Forget(CommandTarget* target) {
  // Every slot is checked, since one object may fill more than one.
  if (view_ == target) view_ = nullptr;
  if (document_ == target) document_ = nullptr;
  if (frame_ == target) frame_ = nullptr;
  if (app_ == target) app_ = nullptr;
}

CommandRouter& router() {
  // A function-local static, created on the first call.
  static CommandRouter instance;
  return instance;
}

}  // namespace ui
