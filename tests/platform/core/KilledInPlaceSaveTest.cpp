// A save written in place that is killed part-way never costs the user the
// picture: killed just after any change it makes to the picture, it leaves
// the picture whole (the old content or the new), or changed while a named
// whole copy of the old content, ".<name>.zanthorp-kept.<6 letters or
// digits>", lies beside it or in the scratch folder, which the picture's
// owner can read. A save left to finish leaves the new picture and no copy
// or temporary anywhere.
//
// Each save runs in a child as an ordinary user, which the stand-ins for the
// system calls (SystemCallStandIns.h) kill with SIGKILL just after its first
// change to the picture, then after its second, and so on, until a save
// ends on its own. The overwrite is met on ext4, the clone on btrfs with the
// scratch folder on the picture's disk, both on loop disks made as root.
#include "platform/core/replacement/FileReplacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/core/SystemCallStandIns.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopFileSystem.h"
#include "tests/support/Noise.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FolderEntries;
using testsupport::LoopFileSystem;
using testsupport::Noise;
using testsupport::ReadAll;
using testsupport::WriteAll;

// The picture's owner, and a colleague in its group.
const testsupport::OtherUser kOwner{4411, 4410, {}};
const testsupport::OtherUser kColleague{4412, 4412, {4410}};

// What a kept copy's name has between the picture's name and its unique
// letters or digits, and how many of those there are.
constexpr char kKeptMarker[] = ".zanthorp-kept.";
constexpr std::size_t kUniqueChars = 6;

// More changes than any save of these pictures makes: a save still changing
// the picture after them never ends.
constexpr int kMostChanges = 64;

// What the saving child answers, in bits.
constexpr int kSaved = 1;
constexpr int kChangedThePicture = 2;

// The length of a 24-bit BMP picture of side x side pixels.
constexpr std::size_t BmpBytes(std::size_t side) { return side * side * 3 + 54; }

// "" where got is want, else their lengths and the first byte that differs.
std::string Difference(const std::string& got, const std::string& want) {
  if (got == want) return {};
  const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
  return std::to_string(got.size()) + " bytes against " + std::to_string(want.size()) + ", first differing at byte " +
         std::to_string(at);
}

bool Save(const std::string& target, const std::string& content) {
  return FileReplacement::Replace(target, [&](FileReplacement& file) { return file.Write(content.data(), content.size()); });
}

bool IsUniqueChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The paths of the kept copies of a file called name in folder, and of
// anything else named as one.
std::vector<std::string> KeptCopies(const std::string& folder, const std::string& name) {
  const std::string prefix = "." + name + kKeptMarker;
  std::vector<std::string> kept;
  for (const std::string& entry : FolderEntries(folder)) {
    if (entry.rfind(prefix, 0) == 0) kept.push_back(folder + "/" + entry);
  }
  return kept;
}

// Whether the name of the file at path ends in the marker and the unique
// letters or digits of a kept copy.
bool HasKeptForm(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  const std::size_t marker = name.rfind(kKeptMarker);
  return marker != std::string::npos && name.size() - marker == sizeof kKeptMarker - 1 + kUniqueChars &&
         std::all_of(name.end() - static_cast<long>(kUniqueChars), name.end(), IsUniqueChar);
}

// Whether the picture's owner may open the file at path for reading; true
// also where its folder does not let the owner in at all.
bool OwnerMayRead(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  return testsupport::RunAsOtherUser(kOwner, [&] {
           if (::access(folder.c_str(), X_OK) != 0) return 0;
           const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
           if (fd < 0) return 1;
           ::close(fd);
           return 0;
         }) == 0;
}

struct Case {
  const char* name;
  const testsupport::OtherUser& saver;
  mode_t folderMode, pictureMode;
  bool hardLinked;                  // a second name makes the save go in place
  std::size_t oldSide, newSide;     // of the old and the new picture
  bool scratchWithoutUnnamedFiles;  // the scratch folder's disk has no files without a name
};

// Met on both disks. A folder that refuses a new file sends the new
// content and the old one's copy to the scratch folder.
const Case kCases[] = {
    {"a hard-linked picture, growing", kOwner, 0755, 0644, true, 900, 1000, false},
    {"a hard-linked picture, shrinking", kOwner, 0755, 0644, true, 900, 600, false},
    {"the owner's own folder that refuses new files", kOwner, 0555, 0644, false, 900, 1000, false},
    {"a colleague in the picture's group, in the owner's folder", kColleague, 0755, 0664, false, 900, 1000, false},
    {"the owner's own folder that refuses new files, the scratch folder without unnamed files", kOwner, 0555, 0644,
     false, 900, 1000, true},
};

class KilledInPlaceSave : public ::testing::Test {
 protected:
  // Under /var/tmp, which the users the tests act as can reach wherever the
  // checkout lies.
  void SetUp() override {
    folder = testsupport::MakeFolderOtherUsersReach("zanthorp-killed", 0755);
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override {
    inject::Disarm();
    FileReplacement::SetScratchFolder("");
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Every case on a new disk of the given type.
  void KillAfterEveryChangeOfEachCase(LoopFileSystem::Type type) {
    LoopFileSystem disk(folder, type, 64 << 20);
    if (!disk.Ready()) GTEST_SKIP() << disk.Why();
    std::uint32_t seed = 4400;
    for (const Case& c : kCases) {
      KillAfterEveryChange(disk.Root(), c, seed += 2);
      if (IsSkipped()) return;
    }
  }

  // The case's picture saved by its saver and killed just after its first
  // change to the picture, then its second, and so on, until the save ends
  // on its own. The pictures' folder and the scratch folder (open to all,
  // as the system's temporary folder is) lie on the disk at root.
  void KillAfterEveryChange(const std::string& root, const Case& c, std::uint32_t seed) {
    SCOPED_TRACE(c.name);
    const std::string home = root + "/pictures";
    const std::string scratch = root + "/scratch";
    const std::string picture = home + "/picture.bmp";
    std::error_code ec;
    fs::create_directory(scratch, ec);
    ASSERT_EQ(::chmod(scratch.c_str(), 01777), 0);
    FileReplacement::SetScratchFolder(scratch);
    const std::string old = Noise(BmpBytes(c.oldSide), seed);
    const std::string next = Noise(BmpBytes(c.newSide), seed + 1);

    for (int change = 1; change <= kMostChanges; ++change) {
      SCOPED_TRACE("killed just after change " + std::to_string(change) + " to the picture");
      // What the last step left goes first.
      fs::remove_all(home, ec);
      for (const std::string& name : FolderEntries(scratch)) fs::remove(scratch + "/" + name, ec);
      ASSERT_TRUE(fs::create_directory(home));
      WriteAll(picture, old);
      ASSERT_EQ(::chown(picture.c_str(), kOwner.uid, kOwner.gid), 0);
      ASSERT_EQ(::chmod(picture.c_str(), c.pictureMode), 0);
      if (c.hardLinked) {
        ASSERT_EQ(::link(picture.c_str(), (home + "/second.bmp").c_str()), 0);
      }
      ASSERT_EQ(::chown(home.c_str(), kOwner.uid, kOwner.gid), 0);
      ASSERT_EQ(::chmod(home.c_str(), c.folderMode), 0);
      const std::vector<std::string> names = FolderEntries(home);

      inject::Arm(picture);
      inject::KillAfterChange(change);
      if (c.scratchWithoutUnnamedFiles) {
        ASSERT_TRUE(inject::RefuseUnnamedFilesIn(scratch));
      }
      const int result = testsupport::RunAsOtherUser(c.saver, [&] {
        const bool saved = Save(picture, next);
        return (saved ? kSaved : 0) | (inject::changes > 0 ? kChangedThePicture : 0);
      });
      inject::Disarm();

      if (result == 128 + SIGKILL) {
        ExpectThePictureOrAKeptCopyWhole(picture, {home, scratch}, old, next);
        continue;
      }
      ASSERT_TRUE(result >= 0 && result <= (kSaved | kChangedThePicture))
          << "the saver could not run or report (" << result << ")";
      if ((result & kChangedThePicture) == 0) GTEST_SKIP() << "the system calls cannot be stood in for in this build";
      EXPECT_TRUE(result & kSaved) << "the save was refused";
      EXPECT_EQ(Difference(ReadAll(picture), next), "") << "the saved picture is not the new one";
      EXPECT_EQ(FolderEntries(home), names) << "a copy or temporary is left beside the picture";
      EXPECT_EQ(FolderEntries(scratch), std::vector<std::string>{}) << "a copy or temporary is left in the scratch folder";
      return;
    }
    ADD_FAILURE() << "the save was still changing the picture after " << kMostChanges << " changes";
  }

  // What a killed save left: the picture whole, or a single named copy of
  // the old content whole beside it or in the scratch folder. A whole
  // picture may have a copy beside it too (the kill came while the copy had
  // its name), which is then whole as well. A copy is the saver's with the
  // picture's owner let in, and no one else's.
  static void ExpectThePictureOrAKeptCopyWhole(const std::string& picture, const std::vector<std::string>& folders,
                                               const std::string& old, const std::string& next) {
    const std::string now = ReadAll(picture);
    std::vector<std::string> kept;
    for (const std::string& folder : folders) {
      for (const std::string& path : KeptCopies(folder, "picture.bmp")) kept.push_back(path);
    }
    if (now != old && now != next) {
      EXPECT_EQ(kept.size(), 1u) << "the picture is neither the old content (" << Difference(now, old)
                                 << ") nor the new one (" << Difference(now, next) << "), and "
                                 << kept.size() << " kept copies of the old content exist";
    } else {
      EXPECT_LE(kept.size(), 1u) << "more than one kept copy beside a whole picture";
    }
    for (const std::string& path : kept) {
      SCOPED_TRACE("the kept copy " + path);
      EXPECT_TRUE(HasKeptForm(path));
      EXPECT_EQ(Difference(ReadAll(path), old), "") << "the kept copy is not the old content";
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07, 0u) << "others may read the kept copy";
      EXPECT_TRUE(OwnerMayRead(path)) << "the picture's owner cannot read the kept copy";
    }
  }

  std::string folder;
};

// A disk that overwrites blocks where they lie: the old content is copied
// to the scratch folder, and the picture reserved, overwritten and cut in
// place.
TEST_F(KilledInPlaceSave, OverwritingThePictureLeavesItWholeOrACopyOfTheOld) {
  KillAfterEveryChangeOfEachCase(LoopFileSystem::Type::Ext4);
}

// A disk that writes blocks anew, with the scratch folder on it: the old
// content is cloned to a file of its own, and the picture given the new
// content's blocks by a clone over it.
TEST_F(KilledInPlaceSave, CloningIntoThePictureLeavesItWholeOrACopyOfTheOld) {
  KillAfterEveryChangeOfEachCase(LoopFileSystem::Type::Btrfs);
}

}  // namespace
