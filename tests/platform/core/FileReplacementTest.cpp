// Replacing a file by a complete new one: the target changes only at Commit
// and keeps its permission bits and owner, every failure leaves it byte for
// byte with no temporary file beside it, links stay links, and what is not a
// regular file is refused without blocking.
#include "platform/core/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/FileSizeLimit.h"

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

class FileReplacementTest : public ::testing::Test {
 protected:
  // In the build folder rather than the temporary one, so replacements go
  // the whole way to disk as they do in the user's folders.
  void SetUp() override {
    std::string pattern = std::string(ZANTHORP_BUILD_DIR) + "/zanthorp-replace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }

  std::string folder;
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

}  // namespace
