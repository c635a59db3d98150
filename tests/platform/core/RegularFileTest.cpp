// Opening a chosen file for reading: only a regular file opens, and nothing
// else (a pipe without a writer, a device, a folder) blocks the call.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/RegularFile.h"
#include "tests/support/Watchdog.h"

namespace {

// Each test gets a fresh folder made by mkdtemp under the system's temporary folder, removed with
// all it holds afterwards; Path names an entry in it.
class RegularFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zregularXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string Path(const char* name) const { return folder_ + "/" + name; }
  std::string folder_;
};

TEST_F(RegularFile, OpensARegularFileOrALinkToOneForBlockingReads) {
  const std::string file = Path("a.bin");
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("abc", out);
    std::fclose(out);
  }
  const std::string link = Path("link.bin");
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  // A symbolic link to the file must open as the file does, giving a stream that reads all three
  // bytes, blocks as usual and is closed on exec.
  for (const std::string& path : {file, link}) {
    std::FILE* in = OpenRegularFileStream(path.c_str());
    ASSERT_NE(in, nullptr) << path;
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 3u);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(fcntl(fileno(in), F_GETFL) & O_NONBLOCK, 0) << "reads block as usual";
    EXPECT_NE(fcntl(fileno(in), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(in);
    EXPECT_TRUE(IsRegularFile(path.c_str()));
  }
}

// The pipe has no writer, so an open that waited for one would never return; the watchdog's ten
// seconds stand against such a call.
TEST_F(RegularFile, RefusesAtOnceWhatIsNoRegularFile) {
  const std::string pipe = Path("pipe.jpg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string dangling = Path("dangling.jpg");
  ASSERT_EQ(symlink(Path("none").c_str(), dangling.c_str()), 0);
  struct Case {
    std::string path;
    int error;
  };
  // What exists but is no regular file gives EINVAL; what is missing, a dangling link and the
  // empty path included, gives ENOENT.
  const Case cases[] = {{pipe, EINVAL},       {folder_, EINVAL},         {"/dev/zero", EINVAL},
                        {"/dev/null", EINVAL}, {Path("missing"), ENOENT}, {dangling, ENOENT},
                        {"", ENOENT}};
  testsupport::Watchdog watchdog("opening what is no regular file", std::chrono::seconds(10));
  for (const Case& c : cases) {
    // errno is cleared first so that a value left by an earlier case cannot pass for this one.
    errno = 0;
    EXPECT_EQ(OpenRegularFile(c.path.c_str()), -1) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
    EXPECT_EQ(OpenRegularFileStream(c.path.c_str()), nullptr) << c.path;
    EXPECT_FALSE(IsRegularFile(c.path.c_str())) << c.path;
  }
  // A null path is refused too, though only the -1 is checked.
  EXPECT_EQ(OpenRegularFile(nullptr), -1);
}

}  // namespace
