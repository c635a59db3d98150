// Saves in place on a nearly full disk that writes every changed block anew,
// where the new content is moved into the picture by sharing blocks: at free
// room stepped across the point where the disk stops taking a save, each
// save leaves the whole old picture and reports failure, or the whole new
// one and reports success, or a changed picture beside a named whole copy of
// the old content on the picture's own disk, which the save names. Few saves
// may end the third way, and none may leave a changed picture without that
// copy.
#include "platform/core/replacement/FileReplacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/DiskFill.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopFileSystem.h"
#include "tests/support/Noise.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FolderEntries;
using testsupport::Noise;
using testsupport::ReadAll;
using testsupport::WriteAll;

// A 400 x 400 and a 600 x 600 picture of 24 bits.
constexpr std::size_t kSmaller = 400 * 400 * 3 + 54;
constexpr std::size_t kLarger = 600 * 600 * 3 + 54;
constexpr std::size_t kKiB = 1024;
// The first level of room, in coarse steps, at which a save succeeds, and
// the band around it where every level is tried. Where that point lies
// depends on the disk's own bookkeeping, so it is searched for.
constexpr std::size_t kSearchStep = 128 * kKiB;
constexpr std::size_t kSearchCeiling = 6144 * kKiB;
constexpr std::size_t kBandBelow = 160 * kKiB;
constexpr std::size_t kBandAbove = 96 * kKiB;
constexpr std::size_t kBandStep = 8 * kKiB;
// The disk is filled to the block: its answers change within a few blocks.
constexpr off_t kBlock = 4096;
// Room no save of these pictures can run short of.
constexpr std::size_t kRoomToSpare = 8192 * kKiB;
// Saves that may end with a changed picture beside its named copy.
constexpr int kChangedAllowed = 2;

// Where a file first differs from what it might hold, for a failure's
// message.
std::string FirstDifference(const std::string& file, const std::string& content) {
  const auto at = std::mismatch(file.begin(), file.end(), content.begin(), content.end()).first;
  const auto offset = static_cast<std::size_t>(at - file.begin());
  if (offset == file.size() && offset == content.size()) return "nowhere";
  return "at byte " + std::to_string(offset) + " (of " + std::to_string(content.size()) + ")";
}

bool IsKeptName(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".zanthorp-kept.";
  return entry.size() == prefix.size() + 6 && entry.rfind(prefix, 0) == 0 &&
         std::all_of(entry.begin() + static_cast<long>(prefix.size()), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

dev_t DeviceOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

unsigned long long FreeRoom(const std::string& folder) {
  struct statvfs st {};
  return ::statvfs(folder.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.f_bavail) * st.f_frsize : 0;
}

void FlushDisk(const std::string& folder) {
  const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return;
  ::syncfs(top);
  ::close(top);
}

// Another program writing on the disk while a save runs, as on any disk in
// use: files of 64 KiB made, flushed and dropped without end. A lone save's
// own steps each ask the disk for the room of the step after them, so the
// room runs out between them only when something else takes it meanwhile.
class RivalWriter {
 public:
  explicit RivalWriter(const std::string& folder) {
    const std::string bytes(64 * kKiB, 'r');
    const pid_t parent = ::getpid();
    child_ = ::fork();
    if (child_ != 0) return;
    // Ends with the test however the test ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(0);
    for (;;) {
      const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
      if (fd < 0) continue;
      if (::write(fd, bytes.data(), bytes.size()) > 0) ::fsync(fd);
      ::close(fd);
    }
  }
  ~RivalWriter() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  RivalWriter(const RivalWriter&) = delete;
  RivalWriter& operator=(const RivalWriter&) = delete;

 private:
  pid_t child_ = -1;
};

// Where the saver keeps her picture, and where the content goes when her
// folder refuses a new file.
struct Case {
  const char* name;
  mode_t folderMode;
  bool hardLinked;
  bool scratchOnTheDisk;
};

// How one save ended.
enum class Ending { Refused, Saved, ChangedBesideCopy, Wrong };

class NearlyFullCloneSave : public ::testing::Test {
 protected:
  // The disk's image and the scratch folder off it lie under /var/tmp, on
  // disk and within reach of the user the saves run as.
  void SetUp() override {
    folder = testsupport::MakeFolderOtherUsersReach("zanthorp-nearfull", 0755);
    ASSERT_FALSE(folder.empty());
    scratchElsewhere = folder + "/scratch";
    ASSERT_TRUE(fs::create_directory(scratchElsewhere));
    ASSERT_EQ(::chmod(scratchElsewhere.c_str(), 01777), 0);
  }
  void TearDown() override {
    FileReplacement::SetScratchFolder("");
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // The saver's picture in her folder on the disk at root, the disk then
  // filled to about leave bytes of room, and her save of the other size over
  // it, with another program writing meanwhile where rival says so. The
  // disk is emptied again after.
  Ending Attempt(const Case& c, bool growing, std::size_t leave, bool rival) {
    const std::string home = root + "/pictures";
    const std::string picture = home + "/picture.bmp";
    const std::string scratch = c.scratchOnTheDisk ? scratchHere : scratchElsewhere;
    FileReplacement::SetScratchFolder(scratch);
    const std::string old = Noise(growing ? kSmaller : kLarger, ++seed);
    const std::string next = Noise(growing ? kLarger : kSmaller, ++seed);
    EXPECT_TRUE(fs::create_directory(home));
    WriteAll(picture, old);
    if (c.hardLinked) {
      EXPECT_EQ(::link(picture.c_str(), (home + "/second.bmp").c_str()), 0);
    }
    EXPECT_EQ(::chown(picture.c_str(), kOwner.uid, kOwner.gid), 0);
    EXPECT_EQ(::chmod(picture.c_str(), 0644), 0);
    EXPECT_EQ(::chown(home.c_str(), kOwner.uid, kOwner.gid), 0);
    EXPECT_EQ(::chmod(home.c_str(), c.folderMode), 0);
    testsupport::FillDisk(root, leave, kBlock);
    const std::string where = std::string(c.name) + (growing ? ", growing, " : ", shrinking, ") +
                              std::to_string(leave / kKiB) + " KiB left (free figure " +
                              std::to_string(FreeRoom(root)) + ")";

    // 1: saved, 0: failed; the path of the copy the save names comes back
    // through the pipe.
    int told[2];
    EXPECT_EQ(::pipe2(told, O_CLOEXEC), 0);
    int result = -1;
    {
      std::optional<RivalWriter> other;
      if (rival) other.emplace(root);
      result = testsupport::RunAsOtherUser(kOwner, [&] {
        const bool ok = FileReplacement::Replace(
            picture, [&](FileReplacement& file) { return file.Write(next.data(), next.size()); });
        const std::string kept = FileReplacement::KeptCopy();
        if (::write(told[1], kept.data(), kept.size()) != static_cast<ssize_t>(kept.size())) return 2;
        return ok ? 1 : 0;
      });
    }
    ::close(told[1]);
    char buffer[4096];
    const ssize_t n = ::read(told[0], buffer, sizeof buffer);
    ::close(told[0]);
    const std::string named(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));

    const std::string now = ReadAll(picture);
    std::vector<std::string> copies;
    for (const std::string& place : {home, scratch}) {
      for (const std::string& entry : FolderEntries(place)) {
        if (IsKeptName(entry, "picture.bmp")) copies.push_back(place + "/" + entry);
      }
    }
    Ending ending = Ending::Wrong;
    if (result == 1 && now == next) {
      ending = Ending::Saved;
    } else if (result == 0 && now == old) {
      ending = Ending::Refused;
    } else if (result == 0 && std::any_of(copies.begin(), copies.end(), [&](const std::string& copy) {
                 return copy == named && DeviceOf(copy) == DeviceOf(picture) && ReadAll(copy) == old;
               })) {
      ending = Ending::ChangedBesideCopy;
    }
    switch (ending) {
      case Ending::Saved: ++saved; break;
      case Ending::Refused: ++refused; break;
      case Ending::ChangedBesideCopy:
        ++changed;
        changedTries += "\n  " + where;
        break;
      case Ending::Wrong: {
        std::string found;
        for (const std::string& copy : copies)
          found += " " + copy + (ReadAll(copy) == old ? " (whole)" : " (not the old content)");
        const std::string answer = result == 1   ? "reported success"
                                   : result == 0 ? "reported failure"
                                                 : "could not run or report (" + std::to_string(result) + ")";
        ADD_FAILURE() << where << ": the save " << answer << "; the picture holds " << now.size()
                      << " bytes and differs from the old content " << FirstDifference(now, old)
                      << ", from the new " << FirstDifference(now, next) << "; the save named '" << named
                      << "'; kept copies:" << (found.empty() ? " none" : found);
        break;
      }
    }

    fs::remove(root + "/filler");
    EXPECT_EQ(::chmod(home.c_str(), 0755), 0);
    fs::remove_all(home);
    for (const std::string& entry : FolderEntries(scratch)) fs::remove(scratch + "/" + entry);
    FlushDisk(root);
    return ending;
  }

  static inline const testsupport::OtherUser kOwner{4501, 4500, {}};
  std::string folder;
  std::string scratchElsewhere;
  std::string root;         // the disk's top folder
  std::string scratchHere;  // a scratch folder on the disk
  std::uint32_t seed = 4500;
  int saved = 0, refused = 0, changed = 0;
  std::string changedTries;
};

TEST_F(NearlyFullCloneSave, ASaveLeavesTheOldPictureTheNewOneOrAChangedOneBesideANamedCopyOnItsDisk) {
  testsupport::LoopFileSystem disk(folder, testsupport::LoopFileSystem::Type::Btrfs, 64 << 20);
  if (!disk.Ready()) GTEST_SKIP() << disk.Why();
  root = disk.Root();
  scratchHere = root + "/scratch";
  ASSERT_TRUE(fs::create_directory(scratchHere));
  ASSERT_EQ(::chmod(scratchHere.c_str(), 01777), 0);
  const Case cases[] = {
      // Her folder refuses a new file: the content is written to the
      // scratch folder, which lies on the picture's disk.
      {"her own 0555 folder, the scratch folder on the picture's disk", 0555, false, true},
      // A new file would leave the other name with the old content.
      {"a hard-linked picture in her 0755 folder, the scratch folder elsewhere", 0755, true, false},
  };
  for (const Case& c : cases) {
    for (const bool growing : {true, false}) {
      const std::string way = std::string(c.name) + (growing ? ", growing" : ", shrinking");
      EXPECT_EQ(Attempt(c, growing, kRoomToSpare, false), Ending::Saved) << way << ": a save with room to spare";
      // The first level, in coarse steps, at which a save succeeds; then
      // every level of the band around it, with another program writing.
      std::size_t first = 0;
      while (first <= kSearchCeiling && Attempt(c, growing, first, true) != Ending::Saved) first += kSearchStep;
      ASSERT_LE(first, kSearchCeiling) << way << ": no save succeeded with up to " << kSearchCeiling / kKiB
                                       << " KiB left";
      for (std::size_t leave = first > kBandBelow ? first - kBandBelow : 0; leave <= first + kBandAbove;
           leave += kBandStep)
        Attempt(c, growing, leave, true);
    }
  }
  EXPECT_LE(changed, kChangedAllowed) << "saves that changed the picture beside its copy:" << changedTries;
  // The band spans both answers, so both were met.
  EXPECT_GT(saved, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
