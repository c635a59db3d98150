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

namespace {

// Starts the built program with `arguments`, keeping the user's settings,
// history folders and a running copy of the program out of it: everything
// lives under `home`.
void StartProgram(QProcess& program, const QString& home, const QStringList& arguments = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", home);
  env.insert("XDG_RUNTIME_DIR", home);
  env.insert("XDG_DATA_HOME", home);
  env.insert("TMPDIR", home);
  program.setProcessEnvironment(env);
  program.start(QString(ZANTHORP_BUILD_DIR) + "/app/zanthorp", arguments);
}

bool HasHistoryFolder(const QString& home) { return !QDir(home).entryList({"Zanthorp-*"}, QDir::Dirs).isEmpty(); }

// Sends SIGTERM: the program ends within a few seconds, normally, with exit
// code 0, and its history folder goes with the document.
void ExpectTerminatedCleanly(QProcess& program, const QString& home) {
  program.terminate();
  const bool ended = program.waitForFinished(5000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "still running 5 s after the signal";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_FALSE(HasHistoryFolder(home));
}

}  // namespace

TEST(Program, StartsAndClosesOffscreen) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcess program;
  StartProgram(program, home.path());
  ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
  // Still running after a second: the event loop is up and the frame shown.
  EXPECT_FALSE(program.waitForFinished(1000));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  EXPECT_TRUE(HasHistoryFolder(home.path()));
  ExpectTerminatedCleanly(program, home.path());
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
  StartProgram(program, home.path());
  ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
  const auto keptAside = [&] {
    return QDir(home.filePath("TessalyWorks")).entryList({"Zanthorp.conf.broken-*"}, QDir::System).size() == 1;
  };
  EXPECT_TRUE(QTest::qWaitFor(keptAside, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasHistoryFolder(home.path()); }, 10000));
  EXPECT_FALSE(program.waitForFinished(500));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  ExpectTerminatedCleanly(program, home.path());
}

// A signal that comes while start-up itself shows a message box (a file
// named on the command line that cannot be opened), before the message loop
// runs: the box closes, start-up finishes and the program ends cleanly.
TEST(Program, ASignalDuringStartUpEndsTheProgramOnceStarted) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString first = home.filePath("first.srl");
  {
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QProcess program;
  StartProgram(program, home.path(), {first, home.filePath("missing.srl")});
  ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
  // The document (and its folder) exist before the second file is tried.
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasHistoryFolder(home.path()); }, 10000));
  EXPECT_FALSE(program.waitForFinished(1000));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  ExpectTerminatedCleanly(program, home.path());
}
