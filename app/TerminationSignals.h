// Turns SIGTERM, SIGINT and SIGHUP (a session logout, `kill`, Ctrl+C in the
// terminal) into a normal end of the program, so the document's destructor
// still removes the temporary folder and its history files.
//
// The handlers go in first thing, before start-up reads anything that can
// block; a signal that comes before anyone listens is kept and delivered as
// soon as Listen is called.
#pragma once

namespace termination {

// Installs the handlers; harmless when they are in place already.
void Install();

// `requested` runs on the GUI thread, inside whichever event loop is running
// (a modal dialog's too), once per signal received, those received before
// this call included. Needs the application object; installs the handlers
// when Install has not. A later call replaces the function.
void Listen(void (*requested)());

// True once a signal has been delivered to the listener.
bool Requested();

}  // namespace termination
