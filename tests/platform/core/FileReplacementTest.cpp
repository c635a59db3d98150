// Replacing a file by a complete new one: the target changes only at Commit
// and keeps its permission bits, owner, group, access list, attributes and
// other names, every failure leaves it byte for byte with no temporary file
// beside it, links stay links, and what is not a regular file is refused
// without blocking. Where permissions matter the save runs in a child that
// has dropped to another user, as the suite itself runs as the
// administrator.
#include "platform/core/FileReplacement.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FolderEntries;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

// Replaces target by content the way the program's saves do.
bool Save(const std::string& target, const std::string& content,
          FileReplacement::Flush flush = FileReplacement::Flush::ToDisk) {
  return FileReplacement::Replace(
      target, [&](FileReplacement& file) { return file.Write(content.data(), content.size()); },
      FileReplacement::Existing::Replace, flush);
}

using User = testsupport::OtherUser;

// Runs action as user in a child process; true when the child could become
// the user and action answered true.
bool RunAs(const User& user, const std::function<bool()>& action) {
  return testsupport::RunAsOtherUser(user, [&] { return action() ? 0 : 1; }) == 0;
}

// The value of an extended attribute; "" when it has none.
std::string Attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
  return n < 0 ? std::string() : value.substr(0, static_cast<std::size_t>(n));
}

// An access list in the form the kernel stores it in its attribute.
std::string AccessList(const std::vector<std::array<std::uint32_t, 3>>& entries) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(2, 4);  // the format's version
  for (const auto& e : entries) {
    put(e[0], 2);  // tag
    put(e[1], 2);  // permissions
    put(e[2], 4);  // user or group id
  }
  return bytes;
}
constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

class FileReplacementTest : public ::testing::Test {
 protected:
  // In the build folder rather than the temporary one, so replacements go
  // the whole way to disk as they do in the user's folders.
  // Other users reach the folder; the in-place way's scratch copies go to a
  // folder of the test's own, open to them as the system's is.
  void SetUp() override {
    std::string pattern = std::string(ZANTHORP_BUILD_DIR) + "/zanthorp-replace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ::chmod(folder.c_str(), 0755);
    scratch = folder + "-scratch";
    fs::create_directory(scratch);
    ::chmod(scratch.c_str(), 01777);
    FileReplacement::SetScratchFolder(scratch);
  }
  void TearDown() override {
    FileReplacement::SetScratchFolder("");
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(scratch, ec);
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }

  std::string folder;
  std::string scratch;
};

TEST_F(FileReplacementTest, TheTargetChangesOnlyAtCommitAndKeepsItsModeAndOwner) {
  const std::string target = Path("picture.jpg");
  WriteAll(target, "old bytes");
  ::chmod(target.c_str(), 0640);
  // Only the administrator may give a file away; others keep their own.
  const bool givenAway = ::geteuid() == 0 && ::chown(target.c_str(), 4321, 4322) == 0;

  FileReplacement file(target);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), fs::path(folder));
  EXPECT_EQ(fs::path(file.TemporaryPath()).filename().string().rfind(".picture.jpg.", 0), 0u);
  EXPECT_EQ(ModeOf(file.TemporaryPath()), 0600u);  // nobody else reads a half file
  ASSERT_TRUE(file.Write("new", 3));
  std::FILE* stream = file.Stream();
  ASSERT_NE(stream, nullptr);
  std::fputs(" bytes, longer", stream);
  EXPECT_EQ(ReadAll(target), "old bytes");

  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadAll(target), "new bytes, longer");
  EXPECT_EQ(ModeOf(target), 0640u);
  if (givenAway) {
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"picture.jpg"});
}

TEST_F(FileReplacementTest, ANewFileGetsTheModeTheCreationMaskAllows) {
  const struct {
    mode_t mask;
    mode_t mode;
  } cases[] = {{022, 0644}, {077, 0600}, {0, 0666}};
  for (const auto& c : cases) {
    const mode_t saved = ::umask(c.mask);
    const std::string target = Path("new-" + std::to_string(c.mask));
    FileReplacement file(target);
    const bool done = file.Write("x", 1) && file.Commit();
    ::umask(saved);
    ASSERT_TRUE(done);
    EXPECT_EQ(ModeOf(target), c.mode) << std::oct << c.mask;
  }
}

// Every way a replacement can end without its Commit succeeding.
TEST_F(FileReplacementTest, EveryFailureLeavesTheOldFileByteForByteAndNoTemporaryFile) {
  const std::string big(64 * 1024, 'n');
  const struct {
    const char* name;
    std::function<bool(FileReplacement&, const std::string& target)> run;
  } cases[] = {
      {"abandoned",
       [&](FileReplacement& f, const std::string&) {
         EXPECT_TRUE(f.Write(big.data(), big.size()));
         return false;
       }},
      {"disk full while writing",
       [&](FileReplacement& f, const std::string&) {
         testsupport::FileSizeLimit full(1024);
         return f.Write(big.data(), big.size()) && f.Commit();
       }},
      // Buffered by the stream; the failure only shows when it is flushed.
      {"disk full when flushed",
       [&](FileReplacement& f, const std::string&) {
         testsupport::FileSizeLimit full(1024);
         return std::fwrite(big.data(), 1, 4096, f.Stream()) == 4096 && f.Commit();
       }},
      {"a file appeared where none was to be replaced",
       [&](FileReplacement& f, const std::string& target) {
         WriteAll(target, "old bytes");
         return f.Write(big.data(), big.size()) && f.Commit(FileReplacement::Existing::Keep);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = Path("kept.png");
    if (std::string(c.name).find("appeared") == std::string::npos) WriteAll(target, "old bytes");
    {
      FileReplacement file(target);
      ASSERT_TRUE(file.IsOpen());
      EXPECT_FALSE(c.run(file, target));
    }
    EXPECT_EQ(ReadAll(target), "old bytes");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"kept.png"});
    fs::remove(target);
  }
}

TEST_F(FileReplacementTest, ALinkStaysALinkAndTheFileAtTheEndOfItsChainIsReplaced) {
  fs::create_directory(Path("real"));
  const std::string real = Path("real/picture.bmp");
  WriteAll(real, "old bytes");
  ::chmod(real.c_str(), 0604);
  // A relative link to an absolute one.
  fs::create_symlink(real, Path("middle"));
  fs::create_symlink("middle", Path("shown.bmp"));
  fs::create_symlink("real/made.bmp", Path("dangling.bmp"));
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));

  {
    FileReplacement file(Path("shown.bmp"));
    ASSERT_TRUE(file.Write("new", 3) && file.Commit());
    EXPECT_EQ(file.ResolvedTarget(), real);
  }
  EXPECT_TRUE(fs::is_symlink(Path("shown.bmp")));
  EXPECT_EQ(fs::read_symlink(Path("shown.bmp")), "middle");
  EXPECT_TRUE(fs::is_symlink(Path("middle")));
  EXPECT_EQ(ReadAll(real), "new");
  EXPECT_EQ(ModeOf(real), 0604u);

  {
    FileReplacement file(Path("dangling.bmp"));
    ASSERT_TRUE(file.Write("made", 4) && file.Commit());
  }
  EXPECT_TRUE(fs::is_symlink(Path("dangling.bmp")));
  EXPECT_EQ(ReadAll(Path("real/made.bmp")), "made");

  FileReplacement loop(Path("loop-a"));
  EXPECT_FALSE(loop.IsOpen());
  EXPECT_FALSE(loop.Commit());
  EXPECT_EQ(FolderEntries(folder),
            (std::vector<std::string>{"dangling.bmp", "loop-a", "loop-b", "middle", "real", "shown.bmp"}));
  EXPECT_EQ(FolderEntries(Path("real")), (std::vector<std::string>{"made.bmp", "picture.bmp"}));
}

TEST_F(FileReplacementTest, WhatIsNotARegularFileInAFolderIsRefusedWithoutBlocking) {
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  WriteAll(Path("file"), "old bytes");
  const std::string targets[] = {Path("folder"), Path("pipe"), Path("file/child"), Path("folder/"),
                                 Path("missing/child"), ""};
  for (const std::string& target : targets) {
    FileReplacement file(target);
    EXPECT_FALSE(file.IsOpen()) << target;
    EXPECT_FALSE(file.Write("x", 1)) << target;
    EXPECT_FALSE(file.Commit()) << target;
  }
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"file", "folder", "pipe"}));
  EXPECT_TRUE(FolderEntries(Path("folder")).empty());
  EXPECT_EQ(ReadAll(Path("file")), "old bytes");
}

// Saves by another user where a new file could not carry what the old one
// did: the file is written in place and keeps owner, group, mode and every
// name, and nothing is left beside it or in the scratch folder.
TEST_F(FileReplacementTest, ASaveThatCannotRenameWritesInPlaceAndKeepsOwnerGroupModeAndLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as other users";
  constexpr uid_t kOwner = 5001, kSaver = 5002;
  constexpr gid_t kTeam = 5100;
  const User saver{kSaver, kSaver, {kTeam}};
  const struct {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    bool linked;
  } cases[] = {
      // A team folder without the set-group-id bit: a new file would be the
      // saver's, in the saver's own group, and the owner could not read it.
      {"another team member's file", 0770, kOwner, kOwner, kTeam, 0660, false},
      {"another user's file in a sticky shared folder", 01777, 0, kOwner, kOwner, 0666, false},
      {"a file in a folder the saver cannot write", 0755, 0, kSaver, kSaver, 0644, false},
      {"a file with a second name", 0755, kSaver, kSaver, kSaver, 0640, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shared = Path(std::string("shared-") + std::to_string(&c - cases));
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, kTeam), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const std::string target = shared + "/picture.jpg";
    WriteAll(target, "the old picture, longer than the new");
    ASSERT_EQ(::chown(target.c_str(), c.fileOwner, c.fileGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.fileMode), 0);
    std::vector<std::string> names{"picture.jpg"};
    if (c.linked) {
      ASSERT_EQ(::link(target.c_str(), (shared + "/other-name.jpg").c_str()), 0);
      names.insert(names.begin(), "other-name.jpg");
    }
    const struct stat before = StatOf(target);

    EXPECT_TRUE(RunAs(saver, [&] { return Save(target, "the new picture"); }));
    EXPECT_EQ(ReadAll(target), "the new picture");
    if (c.linked) {
      EXPECT_EQ(ReadAll(shared + "/other-name.jpg"), "the new picture");
    }
    const struct stat after = StatOf(target);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.fileOwner);
    EXPECT_EQ(after.st_gid, c.fileGroup);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(FolderEntries(shared), names);
    EXPECT_TRUE(FolderEntries(scratch).empty());
  }
}

// The ordinary save, as the owner: the new file takes the old one's access
// list and attributes, so a group the list shut out is not let in by the
// mask standing in the group bits.
TEST_F(FileReplacementTest, ANewFileCarriesTheAccessListAndAttributesWithoutWideningTheMask) {
  const std::string target = Path("picture.png");
  WriteAll(target, "old bytes");
  ::chmod(target.c_str(), 0600);
  const std::string list = AccessList({{kUserObj, 6, kNoId},
                                       {kUser, 6, 5003},
                                       {kGroupObj, 0, kNoId},
                                       {kMask, 6, kNoId},
                                       {kOther, 0, kNoId}});
  if (::setxattr(target.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
  ASSERT_EQ(::setxattr(target.c_str(), "user.origin", "camera", 6, 0), 0);
  const mode_t mode = ModeOf(target);
  ASSERT_EQ(mode, 0660u);  // the group bits show the mask

  ASSERT_TRUE(Save(target, "new bytes"));
  EXPECT_EQ(ReadAll(target), "new bytes");
  EXPECT_EQ(Attribute(target, "system.posix_acl_access"), list);
  EXPECT_EQ(Attribute(target, "user.origin"), "camera");
  EXPECT_EQ(ModeOf(target), mode);

  // Saved by the user the list lets in, who owns neither file nor folder.
  const User listed{5003, 5003, {}};
  ::chmod(folder.c_str(), 0777);
  EXPECT_TRUE(RunAs(listed, [&] { return Save(target, "saved by the listed user"); }));
  EXPECT_EQ(ReadAll(target), "saved by the listed user");
  EXPECT_EQ(Attribute(target, "system.posix_acl_access"), list);
  EXPECT_EQ(Attribute(target, "user.origin"), "camera");
  EXPECT_EQ(StatOf(target).st_uid, 0u);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"picture.png"});
}

// A disk without room: the in-place way refuses before it overwrites a
// byte, and a disk with room for the new file only once the old one is gone
// still takes the save.
TEST_F(FileReplacementTest, TheInPlaceWayReservesTheNewLengthBeforeItOverwrites) {
  const std::string old = "old content, kept whole";
  {
    // A file-size limit stands in for the full disk once the new content
    // has been written to the scratch folder.
    const std::string target = Path("linked.bmp");
    WriteAll(target, old);
    ASSERT_EQ(::link(target.c_str(), Path("second.bmp").c_str()), 0);
    const std::string big(64 * 1024, 'n');
    FileReplacement file(target);
    ASSERT_TRUE(file.InPlace());
    ASSERT_TRUE(file.Write(big.data(), big.size()));
    testsupport::FileSizeLimit full(4096);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"linked.bmp", "second.bmp"}));
  }

  const std::string disk = Path("disk");
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot make a small file system: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string target = disk + "/picture.tif";
  const std::string oldBytes(160 * 1024, 'o');
  WriteAll(target, oldBytes);
  ASSERT_EQ(ReadAll(target).size(), oldBytes.size());

  const std::string fits(120 * 1024, 'f');  // fits only in the old file's place
  EXPECT_TRUE(Save(target, fits));
  EXPECT_EQ(ReadAll(target), fits);
  EXPECT_EQ(FolderEntries(disk), std::vector<std::string>{"picture.tif"});

  const std::string tooBig(400 * 1024, 'b');
  EXPECT_FALSE(Save(target, tooBig));
  EXPECT_EQ(ReadAll(target), fits);
  EXPECT_EQ(FolderEntries(disk), std::vector<std::string>{"picture.tif"});
  EXPECT_TRUE(FolderEntries(scratch).empty());
}

// Whether a save is synced to disk is decided by its caller, never by the
// folder it lands in: under a TMPDIR that names the user's folder a save is
// still flushed, and a scratch save nowhere.
TEST_F(FileReplacementTest, OnlySavesMarkedAsScratchSkipTheFlush) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedTmpdir = saved ? saved : "";
  ::setenv("TMPDIR", folder.c_str(), 1);
  const std::string target = Path("picture.jpg");
  const struct {
    const char* name;
    FileReplacement::Flush flush;
    bool linked;  // written in place
    bool synced;
  } cases[] = {{"a save", FileReplacement::Flush::ToDisk, false, true},
               {"a save in place", FileReplacement::Flush::ToDisk, true, true},
               {"a scratch save", FileReplacement::Flush::Skip, false, false},
               {"a scratch save in place", FileReplacement::Flush::Skip, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(target, "old");
    if (c.linked) ::link(target.c_str(), Path("link").c_str());
    const long before = FileReplacement::SyncCount();
    EXPECT_TRUE(Save(target, "new", c.flush));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(FileReplacement::SyncCount() > before, c.synced);
    fs::remove(Path("link"));
  }
  if (saved)
    ::setenv("TMPDIR", savedTmpdir.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

// What killed saves of this file left beside it goes with the next save;
// what might belong to anyone or anything else stays.
TEST_F(FileReplacementTest, ACompletedSaveRemovesOnlyTheStaleTemporariesOfItsTarget) {
  const std::string target = Path("picture.jpg");
  WriteAll(target, "old");
  const timespec hourAgo{::time(nullptr) - 3600, 0};
  const timespec inAnHour{::time(nullptr) + 3600, 0};
  const auto make = [&](const std::string& name, const timespec& when) {
    WriteAll(Path(name), "half a picture");
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, Path(name).c_str(), times, 0);
  };
  make(".picture.jpg.a1B2c3", hourAgo);    // a killed save: removed
  make(".picture.jpg.Zz9Yy8", hourAgo);    // another: removed
  make(".picture.jpg.a1B2c", hourAgo);     // not the writer's pattern
  make(".picture.jpg.a1B2c-", hourAgo);    // nor this
  make(".picture.png.a1B2c3", hourAgo);    // another target's
  make(".picture.jpg.future", inAnHour);   // newer than this save
  make(".picture.jpg.others", hourAgo);    // another user's
  make(".picture.jpg.inUse1", hourAgo);    // a save still running
  fs::create_directory(Path(".picture.jpg.folder"));
  const bool otherUser = ::geteuid() == 0 && ::chown(Path(".picture.jpg.others").c_str(), 5004, 5004) == 0;
  const int running = ::open(Path(".picture.jpg.inUse1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);

  ASSERT_TRUE(Save(target, "new"));
  ::close(running);
  std::vector<std::string> kept{".picture.jpg.a1B2c",  ".picture.jpg.a1B2c-", ".picture.jpg.folder",
                                ".picture.jpg.future", ".picture.jpg.inUse1", ".picture.jpg.others",
                                ".picture.png.a1B2c3", "picture.jpg"};
  if (!otherUser) kept.erase(std::find(kept.begin(), kept.end(), ".picture.jpg.others"));
  EXPECT_EQ(FolderEntries(folder), kept);
}

}  // namespace
