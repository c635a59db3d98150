// The built program starts on the offscreen platform, keeps running its
// event loop, and ends when the session asks it to.
#include <gtest/gtest.h>

#include <QProcess>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/Waits.h"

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

// Stops the program where it stands and lets it go on `ms` milliseconds
// later, as a busy machine may hold it, while the test goes on (and waits).
// A stopped program cannot end, so the program let go is still the one held.
class Hold {
 public:
  Hold(const QProcess& program, int ms) {
    if (ms <= 0) return;
    const auto pid = static_cast<pid_t>(program.processId());
    if (pid <= 0) {
      ADD_FAILURE() << "the program is not running to be held";
      return;
    }
    EXPECT_EQ(::kill(pid, SIGSTOP), 0);
    release_ = std::thread([pid, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      ::kill(pid, SIGCONT);
    });
  }
  ~Hold() {
    if (release_.joinable()) release_.join();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  std::thread release_;
};

// Sends SIGTERM: the program ends, normally, with exit code 0, and its
// history folder goes with the document. `holdMs` holds the program still
// for that long with the signal pending.
void ExpectTerminatedCleanly(QProcess& program, const QString& home, int holdMs = 0) {
  Hold hold(program, holdMs);
  program.terminate();
  const bool ended = program.waitForFinished(testsupport::kWaitMs);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "still running " << testsupport::kWaitMs / 1000 << " s after the signal";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_FALSE(HasHistoryFolder(home));
}

}  // namespace

// Also with the program held still as it begins and again as it is asked
// to end, as a busy machine may hold it: it gets there all the same.
TEST(Program, StartsAndClosesOffscreen) {
  for (const int holdMs : {0, 2000}) {
    SCOPED_TRACE("held still for " + std::to_string(holdMs) + " ms");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    StartProgram(program, home.path());
    ASSERT_TRUE(program.waitForStarted(testsupport::kWaitMs)) << program.errorString().toStdString();
    {
      Hold hold(program, holdMs);
      EXPECT_TRUE(QTest::qWaitFor([&] { return HasHistoryFolder(home.path()); }, testsupport::kWaitMs));
    }
    // With its document made, it does not end by itself: the event loop is
    // up and the frame shown. (A program that works passes this however
    // slowly it runs; only one that ends early fails it.)
    EXPECT_FALSE(program.waitForFinished(1000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ExpectTerminatedCleanly(program, home.path(), holdMs);
  }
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
  ASSERT_TRUE(program.waitForStarted(testsupport::kWaitMs)) << program.errorString().toStdString();
  const auto keptAside = [&] {
    return QDir(home.filePath("TessalyWorks")).entryList({"Zanthorp.conf.broken-*"}, QDir::System).size() == 1;
  };
  EXPECT_TRUE(QTest::qWaitFor(keptAside, testsupport::kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasHistoryFolder(home.path()); }, testsupport::kWaitMs));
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
  ASSERT_TRUE(program.waitForStarted(testsupport::kWaitMs)) << program.errorString().toStdString();
  // The document (and its folder) exist before the second file is tried.
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasHistoryFolder(home.path()); }, testsupport::kWaitMs));
  EXPECT_FALSE(program.waitForFinished(1000));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  ExpectTerminatedCleanly(program, home.path());
}
