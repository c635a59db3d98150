// The tests that need a real screen run this test program again under an X
// server of their own (XvfbServer.h, one 640 x 480 screen): the child runs only the tests that
// match the filter, with the child flag set to "1" in its environment (its
// tests skip themselves without it).
//
//   TEST(ScreenGrab, ...) { RunChildUnderXvfb("ZANTHORP_GRAB_CHILD", "GrabChild.*"); }
//   TEST_F(GrabChild, ...) { if (qgetenv("ZANTHORP_GRAB_CHILD") != "1") GTEST_SKIP() << ...; ... }
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include "tests/support/Waits.h"
#include "tests/support/XvfbServer.h"

// Skips the calling test, saying why, only where no X server can be started;
// fails it unless the child finished, passed and ran its one test (a skipped
// child would pass without testing anything). `environment` adds variables
// to the child's environment.
inline void RunChildUnderXvfb(const char* childFlag, const char* filter,
                              const QProcessEnvironment& environment = {}) {
  XvfbServer server(640, 480);
  if (!server.Running()) GTEST_SKIP() << server.Why();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", server.Display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert(childFlag, "1");
  env.remove("XAUTHORITY");
  for (const QString& name : environment.keys()) env.insert(name, environment.value(name));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + filter});
  // The child waits for each window and paint in turn, each wait with its own
  // ceiling; this one only ends a child that has hung.
  ASSERT_TRUE(child.waitForFinished(6 * testsupport::kWaitMs)) << "the child did not finish";
  const QString out = QString::fromUtf8(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  EXPECT_FALSE(out.contains("SKIPPED")) << out.toStdString();
}
