// The in-place way of the file writer (a file with other names, or a disk
// without room for a second copy): no byte of the target is overwritten
// unless the rest of the write has room, a save refused before it wrote
// leaves the file and its modification time as they were, a failure at any
// step of writing the old content back keeps that content as a named copy,
// and two saves of one file never write it at the same time.
//
// Failures and a pause are injected by the stand-ins for the writer's
// system calls (SystemCallStandIns.h), armed for one file.
#include "platform/core/replacement/FileReplacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/core/SystemCallStandIns.h"
#include "tests/support/DiskFill.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopFileSystem.h"
#include "tests/support/Noise.h"
#include "tests/support/OtherUser.h"
#include "tests/support/Waits.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FillDisk;
using testsupport::FolderEntries;
using testsupport::Noise;
using testsupport::ReadAll;
using testsupport::RoomShows;
using testsupport::WriteAll;
using testsupport::LoopFileSystem;
using testsupport::MemoryFileSystem;

bool Save(const std::string& target, const std::string& content) {
  return FileReplacement::Replace(target, [&](FileReplacement& file) { return file.Write(content.data(), content.size()); });
}

// The file's modification time, set to an hour ago first so that any
// change to it shows.
timespec BackdatedTime(const std::string& path) {
  const timespec hourAgo{::time(nullptr) - 3600, 0};
  const timespec times[2] = {hourAgo, hourAgo};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mtim;
}

bool SameTime(const timespec& a, const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_mtim.tv_sec == a.tv_sec && st.st_mtim.tv_nsec == a.tv_nsec;
}

// The names in folder that are kept copies of a file called name.
std::vector<std::string> KeptCopies(const std::string& folder, const std::string& name) {
  const std::string prefix = "." + name + ".zanthorp-kept.";
  std::vector<std::string> kept;
  for (const std::string& entry : FolderEntries(folder)) {
    if (entry.rfind(prefix, 0) == 0) kept.push_back(entry);
  }
  return kept;
}

bool IsUniqueChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class InPlaceWrite : public ::testing::Test {
 protected:
  // Under /var/tmp, which is on disk by convention, so the writes go the
  // whole way to disk as they do in the user's folders, and which the users
  // the tests act as can reach wherever the checkout lies (a build folder in
  // a private home is out of their reach). The scratch copies go to a
  // folder of the test's own, on the same disk.
  void SetUp() override {
    folder = testsupport::MakeFolderOtherUsersReach("zanthorp-inplace", 0700);
    ASSERT_FALSE(folder.empty());
    scratch = folder + "-scratch";
    fs::create_directory(scratch);
    FileReplacement::SetScratchFolder(scratch);
  }
  void TearDown() override {
    inject::Disarm();
    FileReplacement::SetScratchFolder("");
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(scratch, ec);
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }

  // Whether the stand-ins serve this program's calls; a build whose own
  // interceptors win cannot inject failures.
  static bool StandInsServe(const std::string& probe) {
    WriteAll(probe, "probe");
    inject::Arm(probe);
    const int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC);
    ::fsync(fd);
    ::ftruncate(fd, 1);
    const char byte = 'x';
    ::pwrite(fd, &byte, 1, 0);
    ::close(fd);
    const bool served = inject::calls[inject::kFlush] == 1 && inject::calls[inject::kCut] == 1 &&
                        inject::calls[inject::kWrite] == 1;
    inject::Disarm();
    fs::remove(probe);
    return served;
  }

  std::string folder;
  std::string scratch;
};

// Each step of replacing the content fails in turn, and then each step of
// writing the old content back: the old content is either in the target
// again or kept under a hidden name of the writer's own beside the target,
// also where the scratch copy is on another disk, and the save tells where.
TEST_F(InPlaceWrite, AFailedStepOfTheWriteBackNeverLosesTheOldContent) {
  if (!StandInsServe(Path("probe"))) GTEST_SKIP() << "the system calls cannot be stood in for in this build";
  constexpr std::size_t kMiB = 1024 * 1024;
  const std::string old = Noise(kMiB + kMiB / 2, 1);
  const std::string longer = Noise(2 * kMiB + kMiB / 2, 2);
  const std::string shorter = Noise(kMiB / 2, 3);
  // The writer copies a MiB at a time: when the second write of the new
  // content fails, the third write is the first one of the old content
  // back, over a MiB of the new.
  const struct {
    const char* name;
    const std::string& content;
    unsigned writes, flushes, cuts;  // which calls on the target fail
    bool kept;                       // the target could not be restored
    bool otherDisk;                  // the target is on another disk than the scratch folder
  } cases[] = {
      {"writing the new content", longer, 0b10, 0, 0, false, false},
      {"cutting the new content to its length", shorter, 0, 0, 0b1, false, false},
      {"flushing the new content", longer, 0, 0b1, 0, false, false},
      {"writing the old content back", longer, 0b110, 0, 0, true, false},
      {"cutting the old content back to its length", longer, 0, 0b1, 0b1, true, false},
      {"flushing the old content back", longer, 0, 0b11, 0, true, false},
      {"flushing the old content back on another disk", longer, 0, 0b11, 0, true, true},
  };
  const MemoryFileSystem otherDisk(Path("other"), 16 << 20);
  const std::string& other = otherDisk.Root();

  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("failing: ") + c.name);
    // The last case, where the scratch folder is on another disk.
    if (c.otherDisk && !otherDisk.Ready()) GTEST_SKIP() << otherDisk.Why();
    const std::string home = c.otherDisk ? other : folder;
    const std::string target = home + "/picture.jpg";
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), (home + "/second.jpg").c_str()), 0);  // so it is written in place
    const std::vector<std::string> names = FolderEntries(home);
    inject::Arm(target, c.writes, c.flushes, c.cuts);

    EXPECT_FALSE(Save(target, c.content));
    inject::Disarm();
    const std::vector<std::string> kept = KeptCopies(home, "picture.jpg");
    if (c.kept) {
      EXPECT_EQ(kept.size(), 1u);
    }
    if (c.kept && kept.size() == 1) {
      const std::string unique = kept[0].substr(kept[0].size() - 7);
      EXPECT_EQ(unique[0], '.');
      EXPECT_TRUE(std::all_of(unique.begin() + 1, unique.end(), IsUniqueChar)) << kept[0];
      EXPECT_TRUE(ReadAll(home + "/" + kept[0]) == old);
      EXPECT_EQ(FileReplacement::KeptCopy(), home + "/" + kept[0]);
      fs::remove(home + "/" + kept[0]);
    } else if (!c.kept) {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(FileReplacement::KeptCopy(), "");
      EXPECT_TRUE(ReadAll(target) == old);
    }
    EXPECT_EQ(FolderEntries(home), names);
    EXPECT_TRUE(FolderEntries(scratch).empty());
    fs::remove(target);
    fs::remove(home + "/second.jpg");
  }
}

// A colleague's save of a picture that fails part-way and cannot put the
// old content back, with the scratch folder on another disk: the old
// content is kept beside the picture where its disk has room, else in the
// scratch folder; the save tells where; the picture's owner may read the
// copy and no one else but the saver, who could read the picture.
TEST_F(InPlaceWrite, AKeptCopyGoesBesideThePictureOrToTheScratchFolderForItsOwnerOnly) {
  if (!StandInsServe(Path("probe"))) GTEST_SKIP() << "the system calls cannot be stood in for in this build";
  constexpr std::size_t kMiB = 1024 * 1024;
  const testsupport::OtherUser owner{4301, 4301, {}}, saver{4302, 4302, {}}, stranger{4303, 4303, {}};
  const std::string old = Noise(kMiB + kMiB / 2, 30);
  const std::string next = Noise(2 * kMiB + kMiB / 2, 31);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // so the other users reach the disks in it
  const MemoryFileSystem scratchDisk(Path("scratch-disk"), 16 << 20);
  if (!scratchDisk.Ready()) GTEST_SKIP() << scratchDisk.Why();
  ASSERT_EQ(::chmod(scratchDisk.Root().c_str(), 01777), 0);
  FileReplacement::SetScratchFolder(scratchDisk.Root());

  for (const bool roomBeside : {true, false}) {
    SCOPED_TRACE(roomBeside ? "room beside the picture" : "no room beside the picture");
    const MemoryFileSystem home(Path("home"), 8 << 20);
    if (!home.Ready()) GTEST_SKIP() << home.Why();
    const std::string target = home.Root() + "/picture.bmp";
    ASSERT_EQ(::chmod(home.Root().c_str(), 0777), 0);
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), (home.Root() + "/second.bmp").c_str()), 0);  // so it is written in place
    ASSERT_EQ(::chown(target.c_str(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    // Room for the new content's extra MiB and little more: no copy of the
    // old content fits beside the picture once that is reserved.
    if (!roomBeside) {
      ASSERT_NO_FATAL_FAILURE(FillDisk(home.Root(), kMiB + 64 * 1024));
    }

    // The second write of the new content fails, and then writing the old
    // content back does; the saver reports where the copy went.
    int told[2];
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    inject::Arm(target, 0b110);
    const int result = testsupport::RunAsOtherUser(saver, [&] {
      const bool saved = Save(target, next);
      // Told once: a later failure that never reached a save names no copy.
      const std::string kept = FileReplacement::TakeKeptCopy();
      if (saved) return 1;
      if (!FileReplacement::KeptCopy().empty()) return 3;
      return ::write(told[1], kept.data(), kept.size()) == static_cast<ssize_t>(kept.size()) ? 0 : 2;
    });
    inject::Disarm();
    ::close(told[1]);
    char buffer[4096];
    const ssize_t n = ::read(told[0], buffer, sizeof buffer);
    ::close(told[0]);
    ASSERT_EQ(result, 0) << "1: the save reported success; 3: the copy was told twice";
    const std::string keptPath(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));

    const std::string keptIn = roomBeside ? home.Root() : scratchDisk.Root();
    const std::vector<std::string> kept = KeptCopies(keptIn, "picture.bmp");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(keptPath, keptIn + "/" + kept[0]);
    EXPECT_TRUE(ReadAll(keptPath) == old);
    struct stat st {};
    ASSERT_EQ(::stat(keptPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, saver.uid);
    EXPECT_EQ(st.st_mode & 07, 0u) << "others may read the kept copy";
    const auto canRead = [&keptPath](const testsupport::OtherUser& user) {
      return testsupport::RunAsOtherUser(user, [&] {
        const int fd = ::open(keptPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return fd >= 0 ? 0 : 1;
      }) == 0;
    };
    EXPECT_TRUE(canRead(owner)) << "the picture's owner cannot read the kept copy";
    EXPECT_FALSE(canRead(stranger));
    fs::remove(keptPath);
  }
}

// A disk that refuses every write, as a full one that writes every changed
// block anew does: nothing of the file was overwritten, so nothing is
// written back and no copy of it is kept, and it keeps its time.
TEST_F(InPlaceWrite, ASaveWhoseEveryWriteIsRefusedLeavesTheFileItsTimeAndNoCopy) {
  if (!StandInsServe(Path("probe"))) GTEST_SKIP() << "the system calls cannot be stood in for in this build";
  const std::string target = Path("picture.jpg");
  const std::string old = Noise(1536 * 1024, 19);
  WriteAll(target, old);
  ASSERT_EQ(::link(target.c_str(), Path("second.jpg").c_str()), 0);  // so it is written in place
  const std::vector<std::string> names = FolderEntries(folder);
  const timespec before = BackdatedTime(target);
  inject::Arm(target, ~0u);
  EXPECT_FALSE(Save(target, Noise(1536 * 1024, 20)));
  inject::Disarm();
  EXPECT_TRUE(ReadAll(target) == old);
  EXPECT_TRUE(SameTime(before, target));
  EXPECT_EQ(FolderEntries(folder), names);
  EXPECT_TRUE(FolderEntries(scratch).empty());
}

// A save refused before it overwrote a byte: the file is as it was, its
// modification time included, so backup and sync tools see no change.
TEST_F(InPlaceWrite, ASaveRefusedBeforeItWritesLeavesTheFileAndItsTimeAsTheyWere) {
  const std::string old = Noise(160 * 1024, 4);
  {
    SCOPED_TRACE("another save holds the file");
    const std::string target = Path("picture.jpg");
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), Path("second.jpg").c_str()), 0);
    const timespec before = BackdatedTime(target);
    const int held = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
    EXPECT_FALSE(Save(target, Noise(100 * 1024, 6)));
    ::close(held);
    EXPECT_TRUE(ReadAll(target) == old);
    EXPECT_TRUE(SameTime(before, target));
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"picture.jpg", "second.jpg"}));
  }

  SCOPED_TRACE("no room for the new content");
  const MemoryFileSystem small(Path("disk"), 256 << 10);
  if (!small.Ready()) GTEST_SKIP() << small.Why();
  const std::string& disk = small.Root();
  const std::string target = disk + "/picture.tif";
  WriteAll(target, old);
  const timespec before = BackdatedTime(target);
  EXPECT_FALSE(Save(target, Noise(400 * 1024, 5)));
  EXPECT_TRUE(ReadAll(target) == old);
  EXPECT_TRUE(SameTime(before, target));
  EXPECT_EQ(FolderEntries(disk), std::vector<std::string>{"picture.tif"});
  EXPECT_TRUE(FolderEntries(scratch).empty());
}

// Two saves of one file with two names at once, the first held after its
// first MiB and the second started meanwhile: the second waits for the
// first, so the file ends as one whole version, that of the save that
// finished last, and no save that reports success was overwritten in part.
TEST_F(InPlaceWrite, TwoSavesOfOneFileAtOnceNeverMixIt) {
  if (!StandInsServe(Path("probe"))) GTEST_SKIP() << "the system calls cannot be stood in for in this build";
  const std::string target = Path("picture.png");
  const std::string first = Noise(1536 * 1024, 7);
  const std::string second = Noise(1536 * 1024, 8);
  for (const bool processes : {false, true}) {
    SCOPED_TRACE(processes ? "two processes" : "two threads of one process");
    WriteAll(target, Noise(1024, 9));
    ASSERT_EQ(::link(target.c_str(), Path("second.png").c_str()), 0);
    int paused[2];
    int release[2];
    ASSERT_EQ(::pipe2(paused, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    inject::pausedSignal = paused[1];
    inject::releaseWait = release[0];
    inject::Arm(target);
    inject::pauseAfterWrite = 1;

    bool firstSaved = false;
    std::thread thread;
    pid_t child = -1;
    if (processes) {
      child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) ::_exit(Save(target, first) ? 0 : 1);
      inject::Disarm();
    } else {
      thread = std::thread([&] { firstSaved = Save(target, first); });
    }
    pollfd started{paused[0], POLLIN, 0};
    const bool held = ::poll(&started, 1, 10000) == 1;
    const bool secondSaved = held && Save(target, second);
    const char byte = 'r';
    EXPECT_EQ(::write(release[1], &byte, 1), 1);
    if (processes) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      firstSaved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
      thread.join();
    }
    inject::Disarm();
    for (const int fd : {paused[0], paused[1], release[0], release[1]}) ::close(fd);

    ASSERT_TRUE(held) << "the first save never reached its pause";
    EXPECT_TRUE(firstSaved);
    // The first save held the file when the second began, so a second
    // success can only have come after it.
    const std::string now = ReadAll(target);
    EXPECT_TRUE(now == (secondSaved ? second : first)) << "the file is mixed from both saves";
    EXPECT_TRUE(ReadAll(Path("second.png")) == now);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"picture.png", "second.png"}));
    fs::remove(target);
    fs::remove(Path("second.png"));
  }
}

// Makes the folder refuse new names (immutable), or take them again, as a
// folder the saver may not write does; false where the disk cannot.
bool SetImmutable(const std::string& folder, bool immutable) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return set;
}

// On a disk that writes every changed block anew, overwriting a file needs
// as much free room as a new one, and a small btrfs, whose data and
// bookkeeping share their blocks, takes more than its free figure shows.
// A file with two names, so that it is written in place, at a range of
// free room around its size, growing and shrinking, in a folder that takes
// new files and in one that refuses them: every save either puts the whole
// new content in place and reports success, or reports failure and leaves
// the whole old content with its time; it leaves no file behind.
TEST_F(InPlaceWrite, ANearlyFullCopyOnWriteDiskIsNeverOverwrittenInPart) {
  LoopFileSystem disk(folder, LoopFileSystem::Type::Btrfs, 64 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  constexpr std::size_t kKiB = 1024;
  // A 900 x 900 and a 1000 x 1000 picture of 24 bits.
  constexpr std::size_t kSmaller = 900 * 900 * 3 + 54, kLarger = 1000 * 1000 * 3 + 54;
  const std::string root = disk.Root();
  const std::string home = root + "/pictures";
  const std::string picture = home + "/picture.bmp";
  const std::string second = home + "/second.bmp";
  std::vector<std::size_t> levels;
  for (std::size_t leave = 1024 * kKiB; leave <= 6144 * kKiB; leave += 512 * kKiB) levels.push_back(leave);
  // Where the folder refuses new files, the room is judged from the free
  // figure, which must then be well above the picture's size.
  const std::vector<std::size_t> refusingLevels{2048 * kKiB, 5120 * kKiB, 12288 * kKiB, 40960 * kKiB};
  std::uint32_t seed = 100;
  for (const bool refusing : {false, true}) {
    int saved = 0, refused = 0;
    for (const bool growing : {true, false}) {
      for (const std::size_t leave : refusing ? refusingLevels : levels) {
        SCOPED_TRACE(std::string(refusing ? "a folder that refuses new files, " : "") +
                     (growing ? "growing, " : "shrinking, ") + std::to_string(leave / kKiB) + " KiB left");
        const std::string old = Noise(growing ? kSmaller : kLarger, ++seed);
        const std::string next = Noise(growing ? kLarger : kSmaller, ++seed);
        fs::create_directory(home);
        WriteAll(picture, old);
        ASSERT_EQ(::link(picture.c_str(), second.c_str()), 0);
        ASSERT_NO_FATAL_FAILURE(FillDisk(root, leave));
        if (refusing && !SetImmutable(home, true)) GTEST_SKIP() << "the disk cannot make a folder refuse new files";
        const std::vector<std::string> names = FolderEntries(home);
        const timespec before = BackdatedTime(picture);

        const bool ok = Save(picture, next);
        const std::string now = ReadAll(picture);
        if (ok) {
          ++saved;
          EXPECT_TRUE(now == next) << "reported saved, but the picture is not the new one";
        } else {
          ++refused;
          EXPECT_TRUE(now == old) << "the picture was overwritten in part (" << now.size() << " bytes)";
          EXPECT_TRUE(SameTime(before, picture));
        }
        EXPECT_TRUE(ReadAll(second) == now);
        EXPECT_EQ(FolderEntries(home), names);
        EXPECT_TRUE(FolderEntries(scratch).empty());
        // The next level starts from an empty disk, its room given back
        // (the folder's flag is changed only where there is room).
        const int top = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(top, 0);
        fs::remove(root + "/filler");
        ::syncfs(top);
        if (refusing) {
          ASSERT_TRUE(SetImmutable(home, false));
        }
        fs::remove_all(home);
        for (const std::string& name : FolderEntries(scratch)) fs::remove(scratch + "/" + name);
        ::syncfs(top);
        ::close(top);
      }
    }
    // The levels span both answers, so both were met.
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0);
  }
}

// On a disk that writes every changed block anew, moving the new content
// into the target fails part-way, and then putting the old content back
// does: the old content is in the target again with its time, or kept
// beside it, and the save tells where.
TEST_F(InPlaceWrite, AFailedCloneIntoTheTargetNeverLosesTheOldContent) {
  LoopFileSystem disk(folder, LoopFileSystem::Type::Btrfs, 64 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  const std::string root = disk.Root();
  const std::string target = root + "/picture.bmp";
  const std::string old = Noise(900 * 900 * 3 + 54, 40);
  const std::string next = Noise(1000 * 1000 * 3 + 54, 41);
  for (const bool restored : {true, false}) {
    SCOPED_TRACE(restored ? "the old content is put back" : "putting the old content back fails");
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), (root + "/second.bmp").c_str()), 0);  // so it is written in place
    const timespec before = BackdatedTime(target);
    inject::Arm(target, 0, 0, 0, restored ? 0b1 : 0b11);
    EXPECT_FALSE(Save(target, next));
    const int clones = inject::calls[inject::kClone];
    inject::Disarm();
    if (clones == 0) GTEST_SKIP() << "the stand-ins do not serve this build, or the disk cannot clone";
    const std::vector<std::string> kept = KeptCopies(root, "picture.bmp");
    if (restored) {
      EXPECT_TRUE(ReadAll(target) == old);
      EXPECT_TRUE(SameTime(before, target));
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(FileReplacement::KeptCopy(), "");
    } else {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_TRUE(ReadAll(root + "/" + kept[0]) == old);
      EXPECT_EQ(FileReplacement::KeptCopy(), root + "/" + kept[0]);
    }
    EXPECT_TRUE(FolderEntries(scratch).empty());
    for (const std::string& name : FolderEntries(root)) fs::remove(root + "/" + name);
  }
}

// On a disk that writes every changed block anew and is too full for the
// bookkeeping of a clone, the clone of the new content into the picture is
// refused before it changes anything, and so would be a clone back: the
// picture is never emptied or cut to make way for a clone that may not
// come, so the save is refused with the picture whole and its time, growing
// or shrinking, and no copy of it is kept.
TEST_F(InPlaceWrite, ACloneRefusedForWantOfRoomLeavesThePictureWhole) {
  LoopFileSystem disk(folder, LoopFileSystem::Type::Btrfs, 64 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  const std::string root = disk.Root();
  const std::string target = root + "/picture.bmp";
  constexpr std::size_t kSmaller = 900 * 900 * 3 + 54, kLarger = 1000 * 1000 * 3 + 54;
  std::uint32_t seed = 60;
  for (const bool growing : {true, false}) {
    SCOPED_TRACE(growing ? "growing" : "shrinking");
    const std::string old = Noise(growing ? kSmaller : kLarger, ++seed);
    const std::string next = Noise(growing ? kLarger : kSmaller, ++seed);
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), (root + "/second.bmp").c_str()), 0);  // so it is written in place
    const std::vector<std::string> names = FolderEntries(root);
    const timespec before = BackdatedTime(target);
    inject::Arm(target, 0, 0, 0, ~0u);
    inject::clonesRefusedUntouched = true;
    EXPECT_FALSE(Save(target, next));
    const int clones = inject::calls[inject::kClone];
    inject::Disarm();
    if (clones == 0) GTEST_SKIP() << "the stand-ins do not serve this build, or the disk cannot clone";
    const std::string now = ReadAll(target);
    EXPECT_TRUE(now == old) << "the picture was changed (" << now.size() << " bytes)";
    EXPECT_TRUE(SameTime(before, target));
    EXPECT_EQ(FileReplacement::KeptCopy(), "");
    EXPECT_EQ(FolderEntries(root), names);
    EXPECT_TRUE(FolderEntries(scratch).empty());
    for (const std::string& name : FolderEntries(root)) fs::remove(root + "/" + name);
  }
}

// A copy of the old content that cannot be given its name, on a disk with
// no room left even for a folder entry, refuses the save before the picture
// changes at all: the overwrite's copy in the scratch folder, and the
// clone's beside the picture. Nothing is kept, and nothing left behind.
TEST_F(InPlaceWrite, ACopyThatCannotBeNamedRefusesTheSaveBeforeThePictureChanges) {
  if (!StandInsServe(Path("probe"))) GTEST_SKIP() << "the system calls cannot be stood in for in this build";
  const struct {
    const char* name;
    LoopFileSystem::Type type;
    bool scratchRefuses;  // else the picture's folder refuses the name
  } cases[] = {
      {"the overwrite, its copy in the scratch folder", LoopFileSystem::Type::Ext4, true},
      {"the clone, its copy beside the picture", LoopFileSystem::Type::Btrfs, false},
  };
  const std::string old = Noise(900 * 900 * 3 + 54, 70);
  const std::string next = Noise(1000 * 1000 * 3 + 54, 71);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopFileSystem disk(folder, c.type, 64 << 20);
    if (!disk.Ready()) GTEST_SKIP() << disk.Why();
    const std::string root = disk.Root();
    const std::string target = root + "/picture.bmp";
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), (root + "/second.bmp").c_str()), 0);  // so it is written in place
    const std::vector<std::string> names = FolderEntries(root);
    const timespec before = BackdatedTime(target);
    inject::Arm(target);
    ASSERT_TRUE(inject::RefuseNamesIn(c.scratchRefuses ? scratch : root));
    EXPECT_FALSE(Save(target, next));
    const int changes = inject::changes;
    inject::Disarm();
    EXPECT_EQ(changes, 0) << "the picture was changed before its old content had a name";
    EXPECT_TRUE(ReadAll(target) == old);
    EXPECT_TRUE(SameTime(before, target));
    EXPECT_EQ(FileReplacement::KeptCopy(), "");
    EXPECT_EQ(FolderEntries(root), names);
    EXPECT_TRUE(FolderEntries(scratch).empty());
  }
}

// Where the picture's folder refuses a new file, the content is written to
// the scratch folder, which may lie on the picture's own disk: a saver's
// own folder that refuses new files, and a colleague in the picture's group
// saving in the owner's folder. Each save puts the whole new picture in
// place; where moving it in fails, the old content is put back, or, where
// that fails too, kept in the scratch folder (the picture's folder refuses
// it as well) and the save tells where. No file is left in either folder.
TEST_F(InPlaceWrite, AScratchFolderOnThePicturesDiskTakesASaveItsFolderRefusesANewFileFor) {
  LoopFileSystem disk(folder, LoopFileSystem::Type::Btrfs, 64 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // so the other users reach the disk in it
  const std::string home = disk.Root() + "/pictures";
  const std::string picture = home + "/picture.bmp";
  const std::string scratchHere = disk.Root() + "/scratch";
  ASSERT_TRUE(fs::create_directory(scratchHere));
  ASSERT_EQ(::chmod(scratchHere.c_str(), 01777), 0);
  FileReplacement::SetScratchFolder(scratchHere);
  const testsupport::OtherUser owner{4311, 4310, {}}, colleague{4312, 4312, {4310}};
  const struct {
    const char* name;
    const testsupport::OtherUser& saver;
    mode_t folderMode, pictureMode;
  } savers[] = {
      {"the saver's own folder that refuses new files", owner, 0555, 0644},
      {"a colleague in the picture's group, in the owner's folder", colleague, 0755, 0664},
  };
  // Which clones into the picture fail: none, moving the new content in,
  // or that and putting the old content back.
  const unsigned failingClones[] = {0, 0b1, 0b11};
  const std::string old = Noise(900 * 900 * 3 + 54, 50);
  const std::string next = Noise(1000 * 1000 * 3 + 54, 51);
  for (const unsigned clones : failingClones) {
    for (const auto& s : savers) {
      SCOPED_TRACE(std::string(s.name) + ", failing clones " + std::to_string(clones));
      ASSERT_TRUE(fs::create_directory(home));
      WriteAll(picture, old);
      ASSERT_EQ(::chown(picture.c_str(), owner.uid, owner.gid), 0);
      ASSERT_EQ(::chmod(picture.c_str(), s.pictureMode), 0);
      ASSERT_EQ(::chown(home.c_str(), owner.uid, owner.gid), 0);
      ASSERT_EQ(::chmod(home.c_str(), s.folderMode), 0);
      const timespec before = BackdatedTime(picture);
      int told[2];
      ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
      if (clones != 0) inject::Arm(picture, 0, 0, 0, clones);
      // 1: saved; 2: clones into the picture were seen (and made to fail).
      const int result = testsupport::RunAsOtherUser(s.saver, [&] {
        const bool saved = Save(picture, next);
        const std::string kept = FileReplacement::KeptCopy();
        if (::write(told[1], kept.data(), kept.size()) != static_cast<ssize_t>(kept.size())) return 4;
        return (saved ? 1 : 0) | (inject::calls[inject::kClone] > 0 ? 2 : 0);
      });
      inject::Disarm();
      ::close(told[1]);
      char buffer[4096];
      const ssize_t n = ::read(told[0], buffer, sizeof buffer);
      ::close(told[0]);
      const std::string keptPath(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
      ASSERT_GE(result, 0);
      ASSERT_LT(result, 4) << "the saver could not run or report";
      if (clones == 0) {
        EXPECT_EQ(result & 1, 1) << "the save was refused";
        EXPECT_TRUE(ReadAll(picture) == next) << "the picture is not the new one";
      } else {
        if ((result & 2) == 0) GTEST_SKIP() << "the stand-ins do not serve this build, or the disk cannot clone";
        EXPECT_EQ(result & 1, 0) << "a failed save reported success";
      }
      const std::vector<std::string> kept = KeptCopies(scratchHere, "picture.bmp");
      if (clones == 0b11) {
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(keptPath, scratchHere + "/" + kept[0]);
        EXPECT_TRUE(ReadAll(keptPath) == old);
        fs::remove(keptPath);
      } else {
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(keptPath, "");
      }
      if (clones == 0b1) {
        EXPECT_TRUE(ReadAll(picture) == old);
        // Only the owner may set the picture's time.
        if (&s.saver == &owner) {
          EXPECT_TRUE(SameTime(before, picture));
        }
      }
      EXPECT_EQ(FolderEntries(home), std::vector<std::string>{"picture.bmp"});
      EXPECT_TRUE(FolderEntries(scratchHere).empty());
      fs::remove_all(home);
    }
  }
}

// A disk that writes every changed block anew with no room left at all,
// where the new file may be made and written but not given the old one's
// attributes: the save is refused as a lack of room, not taken for an
// attribute that cannot be copied and written in place, so the file is
// neither overwritten in part nor touched, and no copy of it is kept.
TEST_F(InPlaceWrite, AFullCopyOnWriteDiskRefusesAndLeavesTheFileAsItWas) {
  LoopFileSystem disk(folder, LoopFileSystem::Type::Btrfs, 32 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  const std::string picture = disk.Root() + "/picture.jpg";
  const std::string old = Noise(256 * 1024, 16);
  WriteAll(picture, old);
  ASSERT_NO_FATAL_FAILURE(FillDisk(disk.Root(), 0));
  const std::vector<std::string> names = FolderEntries(disk.Root());
  const timespec before = BackdatedTime(picture);
  EXPECT_FALSE(Save(picture, Noise(256 * 1024, 17)));
  EXPECT_TRUE(ReadAll(picture) == old) << "the picture was overwritten in part";
  EXPECT_TRUE(SameTime(before, picture));
  EXPECT_EQ(FolderEntries(disk.Root()), names);
  EXPECT_TRUE(FolderEntries(scratch).empty());
}

// A file whose blocks it shares with a copy (XFS makes such copies): the
// blocks are made its own before a byte is overwritten, so a disk without
// room for that refuses the save and leaves both files whole, and a disk
// with room takes it and leaves the copy as it was.
TEST_F(InPlaceWrite, AFileSharingItsBlocksIsMadeItsOwnBeforeItIsOverwritten) {
  LoopFileSystem disk(folder, LoopFileSystem::Type::Xfs, 300 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  constexpr std::size_t kMiB = 1024 * 1024;
  const std::string picture = disk.Root() + "/picture.jpg";
  const std::string copy = disk.Root() + "/copy.jpg";
  const std::string old = Noise(4 * kMiB, 14);
  WriteAll(picture, old);
  ASSERT_EQ(::link(picture.c_str(), (disk.Root() + "/second.jpg").c_str()), 0);
  {
    const int from = ::open(picture.c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool cloned = ::ioctl(to, FICLONE, from) == 0;
    const int error = errno;
    ::close(from);
    ::close(to);
    if (!cloned) GTEST_SKIP() << "the disk cannot share blocks between files: " << std::strerror(error);
  }
  ASSERT_NO_FATAL_FAILURE(FillDisk(disk.Root(), 3 * kMiB));
  const std::string next = Noise(4 * kMiB, 15);

  // Counted where the stand-ins serve: not a byte of the picture written.
  const bool counted = StandInsServe(Path("probe"));
  inject::Arm(picture);
  const timespec before = BackdatedTime(picture);
  EXPECT_FALSE(Save(picture, next));
  EXPECT_TRUE(SameTime(before, picture));
  if (counted) {
    EXPECT_EQ(inject::calls[inject::kWrite], 0);
  }
  inject::Disarm();
  EXPECT_TRUE(ReadAll(picture) == old) << "the picture was overwritten in part";
  EXPECT_TRUE(ReadAll(copy) == old);

  fs::remove(disk.Root() + "/filler");
  // The disk frees a removed file's blocks in the background: the save waits
  // for the room to show.
  ASSERT_TRUE(RoomShows(disk.Root(), 64 * kMiB));
  EXPECT_TRUE(Save(picture, next));
  EXPECT_TRUE(ReadAll(disk.Root() + "/second.jpg") == next);
  EXPECT_TRUE(ReadAll(copy) == old);
  EXPECT_EQ(FolderEntries(disk.Root()), (std::vector<std::string>{"copy.jpg", "picture.jpg", "second.jpg"}));
  EXPECT_TRUE(FolderEntries(scratch).empty());
}

}  // namespace
