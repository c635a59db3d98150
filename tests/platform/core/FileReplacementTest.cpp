// Replacing a file by a complete new one: the target changes only at Commit
// and keeps its permission bits, owner, group (as they are at Commit),
// access list, attributes and other names, a new file gets what any new file
// in its folder gets, every failure leaves the target byte for byte with no
// temporary file beside it, links stay links, links and files another user
// planted in a shared sticky folder are left alone, what is not a regular
// file is refused without blocking, and the clean-up of leftovers removes
// only this program's own temporaries, listing a folder once a run. Where
// permissions matter the save runs in a child that has dropped to another
// user, as the suite itself runs as the administrator.
#include "platform/core/replacement/FileReplacement.h"

#include <dlfcn.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <poll.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopFileSystem.h"
#include "tests/support/OtherUser.h"
#include "tests/support/Waits.h"

namespace {
// What runs in the moment before the next rename of this process, once: a
// test arms it to act while a save's new file waits under its hidden name.
std::function<void()> g_beforeRename;
bool g_renamePaused = false;
}  // namespace

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const Rename next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  if (g_beforeRename) {
    const std::function<void()> run = std::move(g_beforeRename);
    g_beforeRename = nullptr;
    g_renamePaused = true;
    run();
  }
  return next(from, to);
}

namespace {

namespace fs = std::filesystem;
using testsupport::FolderEntries;
using testsupport::MemoryFileSystem;
using testsupport::ReadAll;
using testsupport::WriteAll;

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

// What RunWithoutUnnamedFiles answers when it could not refuse them.
constexpr int kCouldNotRefuseUnnamedFiles = 126;

// Runs body in a child process that is refused files without a name
// (O_TMPFILE) as a network file system refuses them, and answers body's
// result (0 to 125), kCouldNotRefuseUnnamedFiles, 128 + n when signal n
// ended the child, or -1 when no child could be started.
int RunWithoutUnnamedFiles(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // glibc opens every file through openat; the flag is in its third
    // argument.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
      ::_exit(kCouldNotRefuseUnnamedFiles);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The two ways a file is made beside its target: without a name where the
// file system allows it, else with a hidden name from the start. Each runs
// body (in this process for the first) and answers its result as
// RunWithoutUnnamedFiles does.
struct Way {
  const char* name;
  int (*run)(const std::function<int()>& body);
};
const Way kWays[] = {
    {"a file without a name", [](const std::function<int()>& body) { return body(); }},
    {"a named file, where unnamed files are refused", RunWithoutUnnamedFiles},
};

// Where /var/tmp is a tmpfs of a kernel before 6.6, its files take no
// attributes of the user.* kind.
bool IsTmpfs(const std::string& path) {
  struct statfs info {};
  return ::statfs(path.c_str(), &info) == 0 && info.f_type == 0x01021994;
}

class FileReplacementTest : public ::testing::Test {
 protected:
  // Under /var/tmp, which is on disk by convention, so replacements go the
  // whole way to disk as they do in the user's folders, and which the users
  // the tests act as can reach wherever the checkout lies (a build folder in
  // a private home is out of their reach). The in-place way's scratch
  // copies go to a folder of the test's own, open to them as the system's
  // is.
  void SetUp() override {
    std::string pattern = "/var/tmp/zanthorp-replace-XXXXXX";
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
  ASSERT_TRUE(file.Write("new", 3));
  std::FILE* stream = file.Stream();
  ASSERT_NE(stream, nullptr);
  std::fputs(" bytes, longer", stream);
  EXPECT_EQ(ReadAll(target), "old bytes");
  // Nothing half-written shows under a name; where the file system has no
  // files without one, nobody else reads the hidden file.
  if (file.TemporaryPath().empty())
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"picture.jpg"});
  else
    EXPECT_EQ(ModeOf(file.TemporaryPath()), 0600u);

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

// The owner changes the file while the picture is being written: the
// permission bits and group the save commits are the file's by then, and a
// file made read-only meanwhile is refused as it would have been at the
// start. The change is made between writing and committing, so no timing
// is involved.
TEST_F(FileReplacementTest, WhatTheOwnerChangesWhileASaveRunsIsKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as other users";
  constexpr uid_t kOwner = 5020;
  constexpr gid_t kTeam = 5120;
  const User owner{kOwner, kOwner, {kOwner, kTeam}};
  ASSERT_EQ(::chown(folder.c_str(), kOwner, kOwner), 0);
  const struct {
    const char* name;
    mode_t mode;  // set while the save runs
    gid_t group;
    bool saved;
  } cases[] = {
      {"made private", 0600, kOwner, true},
      {"given to the team", 0640, kTeam, true},
      {"made read-only", 0400, kOwner, false},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string target = Path("picture.jpg");
      WriteAll(target, "old bytes");
      ASSERT_EQ(::chown(target.c_str(), kOwner, kOwner), 0);
      ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
      // 0: saved; 1: the commit failed; 2: the test could not do its part.
      const int result = testsupport::RunAsOtherUser(owner, [&] {
        return way.run([&] {
          FileReplacement file(target);
          if (!file.Write("new bytes", 9)) return 2;
          if (::chmod(target.c_str(), c.mode) != 0 || ::chown(target.c_str(), static_cast<uid_t>(-1), c.group) != 0)
            return 2;
          return file.Commit() ? 0 : 1;
        });
      });
      if (result == kCouldNotRefuseUnnamedFiles) {
        std::cout << "skipped: files without a name cannot be refused here\n";
        break;
      }
      EXPECT_EQ(result, c.saved ? 0 : 1);
      EXPECT_EQ(ReadAll(target), c.saved ? "new bytes" : "old bytes");
      const struct stat st = StatOf(target);
      EXPECT_EQ(st.st_mode & 07777, c.mode);
      EXPECT_EQ(st.st_uid, kOwner);
      EXPECT_EQ(st.st_gid, c.group);
      EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"picture.jpg"});
      fs::remove(target);
    }
  }
}

// A new picture gets exactly what a file made by any other program in the
// same folder gets: the creation mask's bits, or the folder's default
// access list in their place, and the folder's group where the folder
// passes it on.
TEST_F(FileReplacementTest, ANewFileGetsWhatAnyNewFileInItsFolderGets) {
  constexpr gid_t kTeam = 5100;
  const std::string narrow = AccessList({{kUserObj, 7, kNoId},
                                         {kUser, 6, 5003},
                                         {kGroupObj, 5, kNoId},
                                         {kMask, 7, kNoId},
                                         {kOther, 0, kNoId}});
  const std::string plain = AccessList({{kUserObj, 6, kNoId}, {kGroupObj, 4, kNoId}, {kOther, 0, kNoId}});
  const struct {
    const char* name;
    mode_t mask;
    std::string defaultList;  // "" for none
    bool passesGroup;         // the folder is set-group-id and the team's
  } cases[] = {
      {"the usual mask", 022, "", false},
      {"a private mask", 077, "", false},
      {"no mask", 0, "", false},
      // Others shut out and a named user who may write: the mask is not
      // what decides.
      {"a default list with a named user", 022, narrow, false},
      {"a default list of the owner, group and others only", 022, plain, false},
      {"a folder that passes on its group", 022, "", true},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string sub = Path(std::to_string(&way - kWays) + "-" + std::to_string(&c - cases));
      fs::create_directory(sub);
      if (c.passesGroup && (::chown(sub.c_str(), ::geteuid(), kTeam) != 0 || ::chmod(sub.c_str(), 02775) != 0)) {
        std::cout << "skipped: the folder cannot be given another group: " << std::strerror(errno) << "\n";
        continue;
      }
      if (!c.defaultList.empty() &&
          ::setxattr(sub.c_str(), "system.posix_acl_default", c.defaultList.data(), c.defaultList.size(), 0) != 0) {
        std::cout << "skipped: the file system keeps no access lists: " << std::strerror(errno) << "\n";
        continue;
      }
      const mode_t saved = ::umask(c.mask);
      // What touch makes.
      const int touched = ::open((sub + "/touched").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      const int result = way.run([&] { return Save(sub + "/saved", "x") ? 0 : 1; });
      ::umask(saved);
      ASSERT_GE(touched, 0);
      ::close(touched);
      if (result == kCouldNotRefuseUnnamedFiles) {
        std::cout << "skipped: files without a name cannot be refused here\n";
        continue;
      }
      ASSERT_EQ(result, 0);
      const std::string made = sub + "/saved", expected = sub + "/touched";
      EXPECT_EQ(ModeOf(made), ModeOf(expected)) << std::oct << ModeOf(made) << " " << ModeOf(expected);
      EXPECT_EQ(Attribute(made, "system.posix_acl_access"), Attribute(expected, "system.posix_acl_access"));
      EXPECT_EQ(StatOf(made).st_gid, StatOf(expected).st_gid);
      EXPECT_EQ(FolderEntries(sub), (std::vector<std::string>{"saved", "touched"}));
    }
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
      // Only a folder that every user may write guards its files against
      // the others; the team's own sticky folder does not.
      {"another team member's file in a sticky team folder", 01770, 0, kOwner, kTeam, 0660, false},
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
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as other users";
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
  if (::setxattr(target.c_str(), "user.origin", "camera", 6, 0) != 0 && IsTmpfs(folder))
    GTEST_SKIP() << "/var/tmp is a tmpfs without user attributes (a kernel before 6.6)";
  ASSERT_EQ(Attribute(target, "user.origin"), "camera");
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

  const MemoryFileSystem small(Path("disk"), 256 << 10);
  if (!small.Ready()) GTEST_SKIP() << small.Why();
  const std::string& disk = small.Root();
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

// What killed saves left beside their targets goes with the first save in
// the folder; what might belong to anyone or anything else stays.
TEST_F(FileReplacementTest, TheCleanUpRemovesOnlyWhatKilledSavesLeft) {
  const std::string target = Path("picture.jpg");
  WriteAll(target, "old");
  const timespec hourAgo{::time(nullptr) - 3600, 0};
  const timespec inAnHour{::time(nullptr) + 3600, 0};
  const auto make = [&](const std::string& name, const timespec& when) {
    WriteAll(Path(name), "half a picture");
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, Path(name).c_str(), times, 0);
  };
  const std::vector<std::string> left{
      ".picture.jpg.zanthorp-new.a1B2c3",  // a killed save
      ".picture.jpg.zanthorp-new.Zz9Yy8",  // another
      ".picture.png.zanthorp-new.a1B2c3",  // a killed save of another picture
  };
  for (const std::string& name : left) make(name, hourAgo);
  const std::vector<std::string> users{
      // The user's own files and other programs' temporaries, some of the
      // form this program's temporaries once had.
      ".picture.jpg.backup", ".picture.jpg.sha256", ".picture.jpg.Thumbs", ".picture.jpg.orig01",
      ".picture.jpg.a1B2c3",
      // The old content an in-place write that failed kept.
      ".picture.jpg.zanthorp-kept.a1B2c3",
      // Not quite the form.
      ".picture.jpg.zanthorp-new.a1B2c", ".picture.jpg.zanthorp-new.a1B2c-", "picture.jpg.zanthorp-new.a1B2c3",
      ".picture.jpg.zanthorp-new.a1B2c3.bak"};
  for (const std::string& name : users) make(name, hourAgo);
  make(".picture.jpg.zanthorp-new.future", inAnHour);  // newer than this save
  make(".picture.jpg.zanthorp-new.others", hourAgo);   // another user's
  make(".picture.jpg.zanthorp-new.inUse1", hourAgo);   // a save still running
  // A save makes its named temporary with no permission bits and gives it
  // its bits once it holds the lock: a young one may be in that moment, an
  // old one was left by a save killed in it.
  make(".picture.jpg.zanthorp-new.making", {::time(nullptr) - 10, 0});
  ::chmod(Path(".picture.jpg.zanthorp-new.making").c_str(), 0);
  make(".picture.jpg.zanthorp-new.killed", hourAgo);
  ::chmod(Path(".picture.jpg.zanthorp-new.killed").c_str(), 0);
  fs::create_directory(Path(".picture.jpg.zanthorp-new.folder"));
  const bool otherUser =
      ::geteuid() == 0 && ::chown(Path(".picture.jpg.zanthorp-new.others").c_str(), 5004, 5004) == 0;
  const int running = ::open(Path(".picture.jpg.zanthorp-new.inUse1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);

  ASSERT_TRUE(Save(target, "new"));
  ::close(running);
  std::vector<std::string> kept = users;
  for (const char* name : {"future", "others", "inUse1", "making", "folder"})
    kept.push_back(std::string(".picture.jpg.zanthorp-new.") + name);
  if (!otherUser) kept.erase(std::find(kept.begin(), kept.end(), ".picture.jpg.zanthorp-new.others"));
  kept.push_back("picture.jpg");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderEntries(folder), kept);
  EXPECT_EQ(ReadAll(target), "new");
}

// An ordinary user cannot open her own file without permission bits, so the
// clean-up judges a temporary by its folder entry: one left without bits for
// an hour by a save killed in the moment after it was made goes, one made
// seconds ago may be a save in that moment and stays.
TEST_F(FileReplacementTest, AnOrdinaryUsersTemporaryWithoutBitsGoesOnceItIsOld) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
  constexpr uid_t kSaver = 5020;
  const User saver{kSaver, kSaver, {}};
  const std::string own = Path("own");
  fs::create_directory(own);
  ASSERT_EQ(::chown(own.c_str(), kSaver, kSaver), 0);
  const std::string target = own + "/picture.jpg";
  WriteAll(target, "old");
  ASSERT_EQ(::chown(target.c_str(), kSaver, kSaver), 0);
  const struct {
    const char* name;
    time_t age;
    bool kept;
  } cases[] = {{".picture.jpg.zanthorp-new.killed", 3600, false}, {".picture.jpg.zanthorp-new.making", 10, true}};
  for (const auto& c : cases) {
    const std::string path = own + "/" + c.name;
    WriteAll(path, "half a picture");
    const timespec when[2] = {{::time(nullptr) - c.age, 0}, {::time(nullptr) - c.age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0);
    ASSERT_EQ(::chown(path.c_str(), kSaver, kSaver), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  }

  ASSERT_TRUE(RunAs(saver, [&] { return Save(target, "new"); }));
  EXPECT_EQ(ReadAll(target), "new");
  for (const auto& c : cases) EXPECT_EQ(fs::exists(own + "/" + c.name), c.kept) << c.name;
}

// A save's cost does not grow with its folder: scratch saves never list it,
// and the others list it once a run.
TEST_F(FileReplacementTest, AFolderIsListedForLeftoversOnceARunAndNeverForAScratchSave) {
  const std::string leftover = ".tile.bmp.zanthorp-new.a1B2c3";
  const std::string crowded = Path("crowded");
  fs::create_directory(crowded);
  WriteAll(crowded + "/" + leftover, "half a tile");
  const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ::utimensat(AT_FDCWD, (crowded + "/" + leftover).c_str(), hourAgo, 0);

  const long before = FileReplacement::ListingCount();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Save(crowded + "/tile.bmp", "tile", FileReplacement::Flush::Skip));
  EXPECT_EQ(FileReplacement::ListingCount(), before);
  EXPECT_EQ(FolderEntries(crowded), (std::vector<std::string>{leftover, "tile.bmp"}));

  for (const char* name : {"a.png", "b.png", "a.png"}) ASSERT_TRUE(Save(crowded + "/" + name, "picture"));
  EXPECT_EQ(FileReplacement::ListingCount(), before + 1);
  EXPECT_EQ(FolderEntries(crowded), (std::vector<std::string>{"a.png", "b.png", "tile.bmp"}));

  // Another folder is listed in its turn.
  ASSERT_TRUE(Save(Path("elsewhere.png"), "picture"));
  EXPECT_EQ(FileReplacement::ListingCount(), before + 2);
}

// Another save's clean-up in the moment before a save renames its new file
// over the target (the rename held up to run it) leaves that file alone.
TEST_F(FileReplacementTest, ACleanUpJustBeforeAnotherSavesRenameLeavesItsFile) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    // A folder of its own, so that the held-up save's clean-up is this
    // folder's first listing.
    const std::string sub = Path(std::to_string(&way - kWays));
    fs::create_directory(sub);
    const std::string target = sub + "/picture.jpg";
    WriteAll(target, "old");
    // 0: saved; 1: the save failed; 2: the rename could not be held up.
    const int result = way.run([&] {
      FileReplacement file(target);
      if (!file.Write("the first save", 14)) return 1;
      g_renamePaused = false;
      g_beforeRename = [&] { Save(target, "a second save"); };
      const bool saved = file.Commit();
      g_beforeRename = nullptr;
      if (!g_renamePaused) return 2;
      return saved ? 0 : 1;
    });
    if (result == kCouldNotRefuseUnnamedFiles || result == 2) {
      std::cout << "skipped: " << (result == 2 ? "the rename cannot be held up in this build" : "files without a name cannot be refused here") << "\n";
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(target), "the first save");
    EXPECT_EQ(FolderEntries(sub), std::vector<std::string>{"picture.jpg"});
  }
}

// In a sticky folder every user may write, a link or a file planted by
// another user is refused however it is reached, and the file that would
// have taken the picture stays as it was (or unmade); the saver's own links
// and files and the folder owner's are saved through as usual.
TEST_F(FileReplacementTest, WhatAnotherUserPlantedInASharedStickyFolderIsNotWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as other users";
  constexpr uid_t kFolderOwner = 5010, kSaver = 5011, kPlanter = 5012;
  const User saver{kSaver, kSaver, {}};
  const std::string shared = Path("shared");
  const std::string home = Path("home");
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), kFolderOwner, kFolderOwner), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), kSaver, kSaver), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  const std::string old = "private picture";
  const struct {
    const char* name;
    std::string path;    // the name saved to
    uid_t owner;         // of that name
    std::string linkTo;  // "" where it is the file itself
    std::string file;    // the file that would take the picture
    uid_t fileOwner;
    bool exists;
    bool saved;
  } cases[] = {
      {"another user's link", shared + "/board.png", kPlanter, home + "/private.png", home + "/private.png", kSaver,
       true, false},
      {"another user's dangling link", shared + "/dangling.png", kPlanter, home + "/made.png", home + "/made.png",
       kSaver, false, false},
      {"the saver's own link", shared + "/mine.png", kSaver, home + "/mine.png", home + "/mine.png", kSaver, true,
       true},
      {"the folder owner's link", shared + "/owners.png", kFolderOwner, home + "/owners.png", home + "/owners.png",
       kSaver, true, true},
      // The chain leads through the first case's planted link.
      {"the saver's link to another user's", home + "/chain.png", kSaver, shared + "/board.png",
       home + "/private.png", kSaver, true, false},
      // Open to everyone, so only the folder's rule stands in the way.
      {"another user's file", shared + "/planted.jpg", kPlanter, "", shared + "/planted.jpg", kPlanter, true, false},
      {"the saver's own file", shared + "/own.jpg", kSaver, "", shared + "/own.jpg", kSaver, true, true},
      {"the folder owner's file", shared + "/folder.jpg", kFolderOwner, "", shared + "/folder.jpg", kFolderOwner, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exists && !fs::exists(c.file)) {
      WriteAll(c.file, old);
      ASSERT_EQ(::chown(c.file.c_str(), c.fileOwner, c.fileOwner), 0);
      ASSERT_EQ(::chmod(c.file.c_str(), 0666), 0);
    }
    if (!c.linkTo.empty()) {
      fs::create_symlink(c.linkTo, c.path);
      ASSERT_EQ(::lchown(c.path.c_str(), c.owner, c.owner), 0);
    }
    const struct stat before = StatOf(c.file);

    EXPECT_EQ(RunAs(saver, [&] { return Save(c.path, "saved"); }), c.saved);
    EXPECT_EQ(fs::is_symlink(c.path), !c.linkTo.empty());
    if (!c.exists) {
      EXPECT_FALSE(fs::exists(c.file));
      continue;
    }
    EXPECT_EQ(ReadAll(c.file), c.saved ? "saved" : old);
    const struct stat after = StatOf(c.file);
    EXPECT_EQ(after.st_uid, c.fileOwner);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    if (!c.saved) {
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
  }
  EXPECT_EQ(FolderEntries(shared), (std::vector<std::string>{"board.png", "dangling.png", "folder.jpg", "mine.png",
                                                             "own.jpg", "owners.png", "planted.jpg"}));
}

// The file a save began with goes away while the save runs and another
// user puts one open to all under its name: the save, held in its content
// before it writes while that is done, is refused where it would write or
// replace that file, which stays as it was, also where the saver is the
// administrator (whom the folder's rule holds as it holds the kernel). A
// new file of the saver's own under the name still takes the picture.
TEST_F(FileReplacementTest, AFileAnotherUserPutUnderTheNameWhileASaveRanIsNotWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as other users";
  constexpr uid_t kSaver = 5031, kPlanter = 5032;
  const std::string shared = Path("shared");  // the administrator's, as /tmp is
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string target = shared + "/picture.bmp";
  const std::string second = shared + "/second.bmp";
  const struct {
    const char* name;
    uid_t saver;
    uid_t planter;
    bool linked;  // the target has a second name, so it is written in place
    bool saved;
    bool existed = true;  // false: the name was free when the save began
  } cases[] = {
      {"another user's file", kSaver, kPlanter, false, false},
      {"another user's file where the target had a second name", kSaver, kPlanter, true, false},
      {"another user's file, the administrator saving", 0, kPlanter, false, false},
      {"another user's file under a name that was free, the administrator saving", 0, kPlanter, false, false,
       false},
      {"the saver's own new file where the target had a second name", kSaver, kSaver, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.existed) {
      WriteAll(target, "the old picture");
      ASSERT_EQ(::chown(target.c_str(), c.saver, c.saver), 0);
    }
    std::vector<std::string> names{"picture.bmp"};
    if (c.linked) {
      ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
      names.push_back("second.bmp");
    }
    int paused[2];
    int release[2];
    ASSERT_EQ(::pipe2(paused, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    bool saved = false;
    std::thread saving([&] {
      saved = RunAs(User{c.saver, c.saver, {}}, [&] {
        return FileReplacement::Replace(target, [&](FileReplacement& file) {
          const char byte = 'p';
          pollfd go{release[0], POLLIN, 0};
          return ::write(paused[1], &byte, 1) == 1 && ::poll(&go, 1, testsupport::kWaitMs) == 1 &&
                 file.Write("the new picture", 15);
        });
      });
    });
    pollfd started{paused[0], POLLIN, 0};
    const bool held = ::poll(&started, 1, testsupport::kWaitMs) == 1;
    fs::remove(target);
    WriteAll(target, "the planted file");
    ::chown(target.c_str(), c.planter, c.planter);
    ::chmod(target.c_str(), 0666);
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, target.c_str(), hourAgo, 0);
    const struct stat planted = StatOf(target);
    const char byte = 'r';
    EXPECT_EQ(::write(release[1], &byte, 1), 1);
    saving.join();
    for (const int fd : {paused[0], paused[1], release[0], release[1]}) ::close(fd);
    ASSERT_TRUE(held) << "the save never reached its content";

    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(ReadAll(target), c.saved ? "the new picture" : "the planted file");
    const struct stat after = StatOf(target);
    EXPECT_EQ(after.st_ino, planted.st_ino);
    EXPECT_EQ(after.st_uid, c.planter);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    if (!c.saved) {
      EXPECT_EQ(after.st_mtim.tv_sec, planted.st_mtim.tv_sec);
      EXPECT_EQ(after.st_mtim.tv_nsec, planted.st_mtim.tv_nsec);
    }
    if (c.linked) {
      EXPECT_EQ(ReadAll(second), "the old picture");
    }
    EXPECT_EQ(FolderEntries(shared), names);
    EXPECT_TRUE(FolderEntries(scratch).empty());
    for (const std::string& name : FolderEntries(shared)) fs::remove(shared + "/" + name);
  }
}

}  // namespace
