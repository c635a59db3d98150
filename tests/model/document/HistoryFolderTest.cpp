// The history folder: never relative to the current folder whatever TMPDIR
// says, marked by an owner lock, and the folders of runs that ended without
// removing theirs cleaned up at the next start while a running instance's
// folder stays, and never beyond a mount point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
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

bool WriteText(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// What RunWithOwnMounts answers when the child may not mount.
constexpr int kCannotMount = 77;

// Runs body in a forked child that has a mount namespace of its own, so the
// mounts body makes are seen only there and go with the child whatever
// happens to the test. A user other than the superuser gets a user
// namespace in which it is the superuser, where the system allows one.
// Answers body's result (0 to 76), kCannotMount, or -1 when the child failed.
int RunWithOwnMounts(const std::function<int()>& body) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    bool ready = uid == 0 ? ::unshare(CLONE_NEWNS) == 0
                          : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                WriteText("/proc/self/setgroups", "deny") &&
                                WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                                WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    // Private, so that no mount made here reaches the namespace it came from.
    ready = ready && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    ::_exit(ready ? body() : kCannotMount);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

// The sweep never crosses a mount point, though a bind mount of a folder of
// the same disk has the same device number. A folder bound inside a dead
// folder keeps its content (the rest of the dead folder goes, its lock stays
// for a later start); a dead folder that is itself bound from elsewhere is
// left whole, its lock included.
TEST(HistoryFolder, TheSweepNeverCrossesABindMount) {
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const std::string base = sandbox.path().toStdString();
  const std::string root = base + "/root";
  const std::string outside = base + "/outside";
  const std::string boundWhole = base + "/bound-whole";
  for (const std::string& path : {root, outside, outside + "/folder", boundWhole, boundWhole + "/sub"})
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
  Touch(outside + "/file");
  Touch(outside + "/folder/kept");
  for (const std::string& name : {std::string(HistoryFolder::kLockName), std::string("zbwpx_temp_0.tmp"),
                                  std::string("sub/mmp_pic_000001.tmp")})
    Touch(boundWhole + "/" + name);

  std::string abandoned;
  {
    HistoryFolder folder;
    ASSERT_TRUE(folder.Make(root, "Zanthorp"));
    abandoned = folder.Path();
  }
  Touch(abandoned + "/zbwpx_temp_0.tmp");
  ASSERT_EQ(::mkdir((abandoned + "/sub").c_str(), 0700), 0);
  Touch(abandoned + "/sub/mmp_pic_000001.tmp");
  const std::string innerMount = abandoned + "/sub/mounted";
  const std::string wholeMount = root + "/Zanthorp-Bound1";
  ASSERT_EQ(::mkdir(innerMount.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(wholeMount.c_str(), 0700), 0);

  const int removed = RunWithOwnMounts([&] {
    if (::mount(outside.c_str(), innerMount.c_str(), nullptr, MS_BIND, nullptr) != 0) return kCannotMount;
    if (::mount(boundWhole.c_str(), wholeMount.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      ::umount2(innerMount.c_str(), MNT_DETACH);
      return kCannotMount;
    }
    const int count = HistoryFolder::RemoveAbandoned(root, "Zanthorp");
    const bool unmounted =
        ::umount2(innerMount.c_str(), MNT_DETACH) == 0 && ::umount2(wholeMount.c_str(), MNT_DETACH) == 0;
    return unmounted ? count : 70;  // 70: a mount stayed, which the sweep's answer must not hide
  });
  if (removed == kCannotMount) GTEST_SKIP() << "mounting is refused here (no root, no user namespace)";
  EXPECT_EQ(removed, 0);

  // The folder bound inside the dead one.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(outside + "/file")).isFile());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(outside + "/folder/kept")).isFile());
  EXPECT_TRUE(IsFolder(innerMount));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(abandoned + "/" + HistoryFolder::kLockName)).isFile());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(abandoned + "/zbwpx_temp_0.tmp")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(abandoned + "/sub/mmp_pic_000001.tmp")));
  // The dead folder that is a mount point.
  for (const char* name : {HistoryFolder::kLockName, "zbwpx_temp_0.tmp", "sub/mmp_pic_000001.tmp"})
    EXPECT_TRUE(QFileInfo(QString::fromStdString(boundWhole + "/" + name)).isFile()) << name;
  EXPECT_TRUE(IsFolder(wholeMount));
}
