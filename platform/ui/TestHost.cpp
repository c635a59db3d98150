/*
 * Installs itself as host for its lifetime and restores the previous host afterwards. Its message
 * boxes are answered first by the modal responder, then from the answers queue, and last with the
 * first button.
 */
#include "platform/ui/TestHost.h"

#include "platform/ui/Modal.h"

namespace ui {

TestHost::TestHost() : previous_(InstalledHost()) { SetHost(this); }

TestHost::~TestHost() { SetHost(previous_); }

int TestHost::MessageBox(const std::string& text, unsigned type, const std::string& caption) {
  messages.push_back({text, type, caption});
  ModalRequest request;
  request.kind = ModalKind::MessageBox;
  request.text = text;
  request.caption = caption;
  request.type = type;
  const int answered = AskResponder(request);
  if (answered != kNotAnswered) return answered;
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

void TestHost::PumpMessages() {
  ++pumpCalls;
  // With clearProcessingAfterPumps at 3, the third pump and every later one clear processing. At
  // -1 the flag is never cleared.
  if (clearProcessingAfterPumps >= 0 && pumpCalls >= clearProcessingAfterPumps) {
    processing = false;
  }
}

}  // namespace ui
