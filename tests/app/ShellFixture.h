// A started application in a sandbox: its own runtime, data and start
// folders, an in-memory profile and a recording host, so start-up, single
// instance, registration and the frame's commands run as in the program.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CMainFrame.h"
#include "app/CSorrelinApp.h"
#include "platform/ui/Profile.h"
#include "platform/ui/TestHost.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid() && data.isValid() && start.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    previousDir = QDir::currentPath();
    QDir::setCurrent(start.path());
    ui::SetProfile(&profile);
  }

  void TearDown() override {
    if (app) app->ExitInstance();
    app.reset();
    ui::SetProfile(nullptr);
    QDir::setCurrent(previousDir);
  }

  // Starts the program with the given command-line arguments; the frame, or
  // nullptr when start-up ended.
  CMainFrame* Start(const QStringList& arguments = {}) {
    app = std::make_unique<CSorrelinApp>();
    started = app->InitInstance(QStringList{QStringLiteral("zanthorp")} + arguments);
    QApplication::processEvents();
    return started ? app->m_pMainWnd : nullptr;
  }

  std::string StartPath(const std::string& name) const { return start.filePath(QString::fromStdString(name)).toStdString(); }

  QTemporaryDir runtime;
  QTemporaryDir data;
  QTemporaryDir start;
  QString previousDir;
  ui::MemoryProfile profile;
  ui::TestHost host;
  std::unique_ptr<CSorrelinApp> app;
  bool started = false;
};
