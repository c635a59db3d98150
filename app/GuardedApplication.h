// The program's application object: QApplication with one last guard where
// every window event is delivered. An event handler that runs out of memory
// (std::bad_alloc) ends with the out-of-memory message through the command
// router's handler (ui::CommandRouter::SetOutOfMemoryHandler), never with the
// program and the user's unsaved work; the event counts as not handled.
// Commands sent through the router are guarded there already. The guard
// keeps its depth for the user-interface thread alone.
#pragma once

#include <QApplication>
#include <QThread>

#include <new>
#include <utility>

#include "platform/ui/Commands.h"

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    // Only the user-interface thread shows messages; another thread's events
    // pass as they always did.
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    return Guard([&] { return QApplication::notify(receiver, event); });
  }

  // One delivery under the guard. Only the outermost delivery, with no
  // command running beneath it, counts as outermost for the handler.
  // Without a handler the exception goes on as before.
  template <class Deliver>
  static bool Guard(Deliver&& deliver) {
    ++depth_;
    try {
      const bool handled = std::forward<Deliver>(deliver)();
      --depth_;
      return handled;
    } catch (const std::bad_alloc&) {
      const bool outermost = depth_ == 1 && ui::router().ExecuteDepth() == 0;
      --depth_;
      if (!ui::router().HandleOutOfMemory(outermost)) throw;
      return false;
    } catch (...) {
      --depth_;
      throw;
    }
  }

 private:
  static inline int depth_ = 0;
};
