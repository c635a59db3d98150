#include "platform/ui/Modal.h"

#include <utility>

namespace ui {
namespace {
ModalResponder& Current() {
  static ModalResponder responder;
  return responder;
}
}  // namespace

void SetModalResponder(ModalResponder responder) { Current() = std::move(responder); }

bool HasResponder() { return static_cast<bool>(Current()); }

int AskResponder(ModalRequest& request) {
  if (!Current()) return kNotAnswered;
  // Copy: the responder may replace itself while it runs.
  ModalResponder responder = Current();
  return responder(request);
}

ScopedResponder::ScopedResponder(ModalResponder responder) : previous_(std::move(Current())) {
  Current() = std::move(responder);
}

ScopedResponder::~ScopedResponder() { Current() = std::move(previous_); }

}  // namespace ui
