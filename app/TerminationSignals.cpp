#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace termination {
namespace {

int g_pipe[2] = {-1, -1};
void (*g_requested)() = nullptr;
bool g_delivered = false;

// Only async-signal-safe work here: one byte into the pipe. The byte is
// dropped when the pipe is full, which is harmless: a request is pending.
// The interrupted code may be about to read errno, so it is kept.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void Install() {
  if (g_pipe[0] >= 0) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

void Listen(void (*requested)()) {
  Install();
  g_requested = requested;
  if (g_pipe[0] < 0) return;
  // Owned by the application object, so it goes with it at the end.
  static QPointer<QSocketNotifier> notifier;
  if (notifier) return;
  notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char buffer[16];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    g_delivered = true;
    if (g_requested) g_requested();
  });
}

bool Requested() { return g_delivered; }

}  // namespace termination
