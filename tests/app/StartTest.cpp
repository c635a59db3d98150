// The built program starts on the offscreen platform, keeps running its
// event loop, and ends when the session asks it to.
#include <gtest/gtest.h>

#include <QProcess>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

TEST(Program, StartsAndClosesOffscreen) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Keep the user's settings, and a running copy of the program, out of it.
  env.insert("XDG_CONFIG_HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("XDG_DATA_HOME", home.path());
  env.insert("TMPDIR", home.path());
  program.setProcessEnvironment(env);
  program.start(QString(ZANTHORP_BUILD_DIR) + "/app/zanthorp", {});
  ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
  // Still running after a second: the event loop is up and the frame shown.
  EXPECT_FALSE(program.waitForFinished(1000));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  // A termination signal closes the frame normally: exit code 0 and the
  // private temporary folder removed with the document.
  EXPECT_FALSE(QDir(home.path()).entryList({"Zanthorp-*"}, QDir::Dirs).isEmpty());
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(5000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(QDir(home.path()).entryList({"Zanthorp-*"}, QDir::Dirs).isEmpty());
}

// A named pipe where the settings file should be never holds up the start:
// it is kept aside like a damaged file and the start goes on to the frame
// and the message that says so. A termination signal then ends the program
// with that message box open, as cleanly as from the frame.
TEST(Program, ASettingsPipeIsKeptAsideAndTheStartGoesOn) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QDir(home.path()).mkpath("TessalyWorks"));
  const QString settings = home.filePath("TessalyWorks/Zanthorp.conf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("XDG_DATA_HOME", home.path());
  env.insert("TMPDIR", home.path());
  program.setProcessEnvironment(env);
  program.start(QString(ZANTHORP_BUILD_DIR) + "/app/zanthorp", {});
  ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
  const auto keptAside = [&] {
    return QDir(home.filePath("TessalyWorks")).entryList({"Zanthorp.conf.broken-*"}, QDir::System).size() == 1;
  };
  EXPECT_TRUE(QTest::qWaitFor(keptAside, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !QDir(home.path()).entryList({"Zanthorp-*"}, QDir::Dirs).isEmpty(); }, 10000));
  EXPECT_FALSE(program.waitForFinished(500));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  program.terminate();
  const bool ended = program.waitForFinished(5000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "still running 5 s after the signal";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(QDir(home.path()).entryList({"Zanthorp-*"}, QDir::Dirs).isEmpty());
}
