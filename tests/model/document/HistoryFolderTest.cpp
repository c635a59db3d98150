// The history folder: never relative to the current folder whatever TMPDIR
// says, marked by an owner lock, and the folders of runs that ended without
// removing theirs cleaned up at the next start while a running instance's
// folder stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/document/HistoryFolder.h"
#include "tests/model/document/DocumentFixture.h"
#include "tests/support/OtherUser.h"

namespace {

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

// Sets TMPDIR (nullptr unsets it) for the life of the object.
class TmpDirSetting {
 public:
  explicit TmpDirSetting(const char* value) : had_(std::getenv("TMPDIR") != nullptr) {
    if (had_) old_ = std::getenv("TMPDIR");
    if (value) ::setenv("TMPDIR", value, 1);
    else ::unsetenv("TMPDIR");
  }
  ~TmpDirSetting() {
    if (had_) ::setenv("TMPDIR", old_.c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

 private:
  bool had_;
  std::string old_;
};

}  // namespace

TEST(HistoryFolder, TemporaryRootIsTmpDirOnlyWhenItIsAUsableAbsoluteFolder) {
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const std::string base = RealPath(sandbox.path().toStdString());
  const std::string file = base + "/plain-file";
  Touch(file);
  const std::string locked = base + "/not-writable";
  ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
  const std::string system = RealPath("/tmp");
  struct Case {
    const char* name;
    const char* tmpdir;  // nullptr: unset
    std::string expected;
  };
  const std::string usable = base + "/";  // a trailing separator is fine
  const std::string missing = base + "/missing";
  const Case cases[] = {
      {"unset", nullptr, system},
      {"empty", "", system},
      {"relative", "relative/folder", system},
      {"dot", ".", system},
      {"missing", missing.c_str(), system},
      {"a file", file.c_str(), system},
      {"usable", usable.c_str(), base},
      {"not writable", locked.c_str(), system},
  };
  for (const Case& c : cases) {
    // The superuser may write anywhere.
    if (::geteuid() == 0 && std::string(c.name) == "not writable") continue;
    TmpDirSetting setting(c.tmpdir);
    const std::string root = HistoryFolder::TemporaryRoot();
    EXPECT_EQ(root, c.expected) << c.name;
    EXPECT_EQ(root.front(), '/') << c.name;
  }
}

TEST(HistoryFolder, NoFolderUnderARootThatCannotHoldOne) {
  HistoryFolder folder;
  EXPECT_FALSE(folder.Make("/nonexistent-root-of-history", "Zanthorp"));
  EXPECT_TRUE(folder.Path().empty());
  folder.Remove();  // nothing to remove
}

// Started from a folder with a relative TMPDIR, the document puts its folder
// under the system's temporary folder and nothing into the current folder.
TEST_F(DocumentTest, RelativeTmpDirNeverPutsTheFolderInTheCurrentFolder) {
  QTemporaryDir current;
  ASSERT_TRUE(current.isValid());
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(current.path()));
  qputenv("TMPDIR", "history");
  ASSERT_EQ(::mkdir("history", 0700), 0);
  CSorrelinDoc& d = MakeDocument();
  EXPECT_EQ(QFileInfo(QString::fromStdString(d.m_strTempFolder)).absolutePath().toStdString(), RealPath("/tmp"));
  EXPECT_TRUE(QDir(current.path() + "/history").isEmpty());
  EXPECT_TRUE(host.messages.empty());
  doc.reset();
  QDir::setCurrent(previous);
}

// A folder whose owner is gone (its lock released: killed, crashed) goes with
// its files at the next start; a folder whose lock another process holds, a
// folder being made (no lock yet), and whatever does not match the name stay.
TEST(HistoryFolder, AbandonedFoldersGoAndLiveOnesStay) {
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const std::string root = sandbox.path().toStdString();

  // A run that ended without removing its folder: the lock is released with
  // the object, as with the process.
  std::string abandoned;
  {
    HistoryFolder folder;
    ASSERT_TRUE(folder.Make(root, "Zanthorp"));
    abandoned = folder.Path();
    Touch(abandoned + "/zbwpx_temp_0.tmp");
    Touch(abandoned + "/mmp_pic_000001.tmp");
  }
  ASSERT_TRUE(IsFolder(abandoned));

  // A running instance in another process holds its lock until told to end.
  int ready[2], quit[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(quit), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HistoryFolder folder;
    const bool made = folder.Make(root, "Zanthorp");
    Touch(folder.Path() + "/zbwpx_temp_0.tmp");
    const std::string path = made ? folder.Path() : std::string();
    (void)!::write(ready[1], path.c_str(), path.size() + 1);
    char c;
    (void)!::read(quit[0], &c, 1);
    ::_exit(0);
  }
  char buffer[PATH_MAX] = {};
  ASSERT_GT(::read(ready[0], buffer, sizeof buffer), 1);
  const std::string live = buffer;

  const std::string unlocked = root + "/Zanthorp-Abc123";  // being made: no lock yet
  const std::string otherName = root + "/Zanthorp-toolongname";
  const std::string link = root + "/Zanthorp-Link00";
  ASSERT_EQ(::mkdir(unlocked.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(otherName.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(abandoned.c_str(), link.c_str()), 0);

  EXPECT_EQ(HistoryFolder::RemoveAbandoned(root, "Zanthorp"), 1);
  EXPECT_FALSE(IsFolder(abandoned));
  EXPECT_TRUE(IsFolder(live));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(live + "/zbwpx_temp_0.tmp")));
  EXPECT_TRUE(IsFolder(unlocked));
  EXPECT_TRUE(IsFolder(otherName));
  struct stat st {};
  EXPECT_EQ(::lstat(link.c_str(), &st), 0);

  // Once the instance has ended, its folder goes too.
  ASSERT_EQ(::write(quit[1], "q", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(HistoryFolder::RemoveAbandoned(root, "Zanthorp"), 1);
  EXPECT_FALSE(IsFolder(live));
  for (int fd : {ready[0], ready[1], quit[0], quit[1]}) ::close(fd);
}

// A dead folder goes whole, however deep: a sub-folder no longer keeps it
// (and its lock) back. Links inside are removed, never followed, so a file
// and a folder they point at outside stay as they were.
TEST(HistoryFolder, AnAbandonedFolderGoesWholeWithoutFollowingLinks) {
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const std::string root = sandbox.path().toStdString() + "/root";
  const std::string outside = sandbox.path().toStdString() + "/outside";
  ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((outside + "/folder").c_str(), 0700), 0);
  Touch(outside + "/file");
  Touch(outside + "/folder/kept");

  std::string abandoned;
  {
    HistoryFolder folder;
    ASSERT_TRUE(folder.Make(root, "Zanthorp"));
    abandoned = folder.Path();
  }
  Touch(abandoned + "/zbwpx_temp_0.tmp");
  ASSERT_EQ(::mkdir((abandoned + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((abandoned + "/sub/deeper").c_str(), 0700), 0);
  Touch(abandoned + "/sub/deeper/mmp_pic_000001.tmp");
  ASSERT_EQ(::mkdir((abandoned + "/empty").c_str(), 0700), 0);
  ASSERT_EQ(::symlink((outside + "/file").c_str(), (abandoned + "/to-file").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/folder").c_str(), (abandoned + "/sub/to-folder").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/folder").c_str(), (abandoned + "/to-folder").c_str()), 0);

  EXPECT_EQ(HistoryFolder::RemoveAbandoned(root, "Zanthorp"), 1);
  struct stat st {};
  EXPECT_NE(::lstat(abandoned.c_str(), &st), 0);
  EXPECT_TRUE(QDir(QString::fromStdString(root)).isEmpty());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(outside + "/file")).isFile());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(outside + "/folder/kept")).isFile());
  EXPECT_TRUE(IsFolder(outside + "/folder"));
}

// A folder that cannot be emptied (here a sub-folder of another user's that
// the cleaner, running as an ordinary user, may not empty) keeps its lock,
// so a later start tries again; what could go is gone.
TEST(HistoryFolder, AFolderThatCannotBeEmptiedKeepsItsLock) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to hand the folder to another user";
  constexpr uid_t kUser = 54321;
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const std::string root = sandbox.path().toStdString();
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  std::string abandoned;
  {
    HistoryFolder folder;
    ASSERT_TRUE(folder.Make(root, "Zanthorp"));
    abandoned = folder.Path();
  }
  const std::string lock = abandoned + "/" + HistoryFolder::kLockName;
  Touch(abandoned + "/zbwpx_temp_0.tmp");
  ASSERT_EQ(::mkdir((abandoned + "/stuck").c_str(), 0755), 0);
  Touch(abandoned + "/stuck/file");
  for (const std::string& path : {abandoned, lock, abandoned + "/zbwpx_temp_0.tmp"})
    ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);

  EXPECT_EQ(testsupport::RunAsOtherUser({kUser, kUser, {}},
                                        [&] { return HistoryFolder::RemoveAbandoned(root, "Zanthorp"); }),
            0);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(lock)));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(abandoned + "/stuck/file")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(abandoned + "/zbwpx_temp_0.tmp")));
}

// The document's own folder: locked while it lives, removed whole with it;
// a folder an earlier run left behind goes when a document starts.
TEST_F(DocumentTest, DocumentStartRemovesAnAbandonedFolderAndLocksItsOwn) {
  std::string abandoned;
  {
    HistoryFolder earlier;
    ASSERT_TRUE(earlier.Make(tempRoot.path().toStdString(), "Zanthorp"));
    abandoned = earlier.Path();
    Touch(abandoned + "/zbwpx_temp_3.tmp");
  }
  CSorrelinDoc& d = MakeDocument();
  EXPECT_FALSE(IsFolder(abandoned));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(d.m_strTempFolder + "/" + HistoryFolder::kLockName)));
  // A second document, as a second running copy would, leaves it alone.
  { CSorrelinDoc other; }
  EXPECT_TRUE(IsFolder(d.m_strTempFolder));
  doc.reset();
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(' ').toStdString();
}
