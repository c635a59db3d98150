// A private X server for the tests and benchmarks that need a real screen
// (the offscreen platform has none to grab): Xvfb on a free display with
// one 24-bit screen and a black root window, stopped with the object.
//
//   XvfbServer x(640, 480);
//   if (!x.Running()) GTEST_SKIP() << x.Why();
//   ... run a program with DISPLAY=x.Display() and QT_QPA_PLATFORM=xcb
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <string>

#include "tests/support/Waits.h"

class XvfbServer {
 public:
  XvfbServer(int width, int height) {
    const QString exe = QStandardPaths::findExecutable("Xvfb");
    if (exe.isEmpty()) {
      why_ = "no X server can be started here: Xvfb is not installed (scripts/install-deps installs it)";
      return;
    }
    // -displayfd: the server picks a free display and writes its number.
    server_.start(exe, {"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(width).arg(height), "-br",
                        "-nolisten", "tcp", "-noreset"});
    if (!server_.waitForStarted(testsupport::kWaitMs)) {
      why_ = "no X server can be started here: Xvfb did not start";
      return;
    }
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(testsupport::kWaitMs)) number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
      why_ = server_.state() == QProcess::Running
                 ? "Xvfb gave no display within " + std::to_string(testsupport::kWaitMs / 1000) + " s"
                 : "no X server can be started here: Xvfb gave no display (" +
                       server_.readAllStandardError().trimmed().toStdString() + ")";
      Stop();
      return;
    }
    display_ = ":" + QString::fromLatin1(number);
  }
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !display_.isEmpty(); }
  QString Display() const { return display_; }
  const std::string& Why() const { return why_; }

 private:
  void Stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }

  QProcess server_;
  QString display_;
  std::string why_;
};
