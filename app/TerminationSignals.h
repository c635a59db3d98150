// Turns SIGTERM, SIGINT and SIGHUP (a session logout, `kill`, Ctrl+C in the
// terminal) into a normal close of the main window, so the document's
// destructor still removes the temporary folder and its history files.
#pragma once

#include <functional>

namespace termination {

// Installs the handlers; `closeRequested` runs on the GUI thread, inside the
// event loop, once per signal received.
void Install(std::function<void()> closeRequested);

}  // namespace termination
