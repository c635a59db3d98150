/*
 * Keeps one process-wide responder in a function-local static, and a flag that, once set, makes
 * every request get its cancelling answer. AskResponder checks the flag before the responder, and
 * ScopedResponder swaps responders in nesting order.
 */
#include "platform/ui/Modal.h"

#include <utility>

namespace ui {
namespace {
ModalResponder& Current() {
  static ModalResponder responder;
  return responder;
}
bool g_ended = false;
}  // namespace

void SetModalResponder(ModalResponder responder) { Current() = std::move(responder); }

bool HasResponder() { return g_ended || static_cast<bool>(Current()); }

void EndModalInteraction() { g_ended = true; }

int CancellingAnswer(const ModalRequest& request) {
  if (request.kind != ModalKind::MessageBox) return IDCANCEL;
  // The low four bits pick the buttons, as in Win32: MB_YESNO gives IDNO, and a lone OK button
  // falls to IDOK.
  switch (request.type & 0xF) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

int AskResponder(ModalRequest& request) {
  if (g_ended) return CancellingAnswer(request);
  if (!Current()) return kNotAnswered;
  // Copy: the responder may replace itself while it runs.
  ModalResponder responder = Current();
  return responder(request);
}

// The current responder moves into previous_ before the new one goes in, so nested scopes must end
// in reverse order to restore the right one.
ScopedResponder::ScopedResponder(ModalResponder responder) : previous_(std::move(Current())) {
  Current() = std::move(responder);
}

ScopedResponder::~ScopedResponder() { Current() = std::move(previous_); }

}  // namespace ui
