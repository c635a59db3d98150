// Saves of all four formats over a file that is already there: a full disk
// or a save killed part-way leaves the old file byte for byte and nothing
// half-written under its name; a save through a symbolic link keeps the link
// and replaces the file it points at with its permission bits; a file with
// other names, or on a disk with room for only one copy, is written in
// place.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "imagekit/PackedBitmap.h"
#include "tests/imagekit/KitTestSupport.h"
#include "tests/support/FileSizeLimit.h"

using namespace kittest;
using testsupport::FolderEntries;

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kOldBytes = {'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 1, 2, 3};

struct Format {
  const char* ext;
  int (*save)(const char* path, void* dib);
};

const Format kFormats[] = {
    {"jpg", [](const char* p, void* d) { return g_pfnIK5JpegFileSave(p, d, 0, 100, 0, "", 0, "", "", ""); }},
    {"png", [](const char* p, void* d) { return g_pfnIK5PngFileSave(p, d, 1, 0, 0, 0, 0, "", 0, "", "", ""); }},
    {"bmp", [](const char* p, void* d) { return g_pfnIK5BmpFileSave(p, d, 0, 0, "", "", ""); }},
    {"tif", [](const char* p, void* d) { return g_pfnIK5TiffFileSave(p, d, 5, 0, 0, "", 0, "", "", ""); }},
};

// A kit bitmap of noise, which no format compresses much, so every save
// writes well past the small limits below.
struct NoiseDib {
  void* p = nullptr;
  NoiseDib(int width, int height, std::uint32_t seed) {
    p = g_pfnIK5CreateImage(width, height, 24, 0, 0, 0, 0, "", "", "");
    std::uint8_t* rows = packed::Rows(p);
    const long long stride = packed::Stride24(width);
    for (int row = 0; row < height; ++row)
      for (int i = 0; i < width * 3; ++i) {
        seed = seed * 1664525u + 1013904223u;
        rows[row * stride + i] = static_cast<std::uint8_t>(seed >> 24);
      }
  }
  ~NoiseDib() { g_pfnIK5FreeMemory(p); }
  NoiseDib(const NoiseDib&) = delete;
  NoiseDib& operator=(const NoiseDib&) = delete;
};

bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

class SafeSaves : public KitTest {};

TEST_F(SafeSaves, AFullDiskLeavesTheOldFileOfEveryFormatAndNoTemporaryFile) {
  NoiseDib dib(300, 200, 1);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.ext);
    const std::string name = std::string("picture.") + f.ext;
    const std::string target = temp.Path(name);
    WriteAll(target, kOldBytes);
    {
      testsupport::FileSizeLimit full(16 * 1024);
      EXPECT_EQ(f.save(target.c_str(), dib.p), 0);
    }
    EXPECT_EQ(ReadAll(target), kOldBytes);
    EXPECT_EQ(FolderEntries(temp.Folder()), std::vector<std::string>{name});

    // With room on the disk the same save replaces the file.
    ASSERT_EQ(f.save(target.c_str(), dib.p), 1);
    void* back = g_pfnIK5FileLoad(target.c_str(), 0, 0, "", "", "");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(packed::Width(back), 300);
    g_pfnIK5FreeMemory(back);
    EXPECT_EQ(FolderEntries(temp.Folder()), std::vector<std::string>{name});
    fs::remove(target);
  }
}

// The child dies by the signal a file growing past its limit raises, so it is
// killed in the middle of writing, wherever each encoder happens to be.
TEST_F(SafeSaves, ASaveKilledWhileWritingLeavesTheOldFileUnderItsName) {
  NoiseDib dib(300, 200, 2);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.ext);
    const std::string name = std::string("picture.") + f.ext;
    const std::string target = temp.Path(name);
    WriteAll(target, kOldBytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_DFL);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 16 * 1024;
      setrlimit(RLIMIT_FSIZE, &limit);
      f.save(target.c_str(), dib.p);
      _exit(3);  // the save ran to its end: not what this test needs
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadAll(target), kOldBytes);
    // What was written had no name yet, or, where the file system has no
    // files without one, lies in a hidden file beside the target.
    const std::vector<std::string> entries = FolderEntries(temp.Folder());
    ASSERT_TRUE(entries.size() == 1 || entries.size() == 2);
    EXPECT_EQ(entries.back(), name);
    if (entries.size() == 2) {
      EXPECT_TRUE(IsHidden(entries[0])) << entries[0];
      fs::remove(temp.Path(entries[0]));
    }
    fs::remove(target);
  }
}

// A child saves two large pictures in turn over one name until it is killed
// (SIGKILL) while a save is under way; the name then holds the old file or
// one of the two complete pictures, never a part of one.
TEST_F(SafeSaves, AKillAtAnyMomentLeavesTheOldOrACompleteNewFile) {
  NoiseDib first(1500, 1000, 3);
  NoiseDib second(1500, 1000, 4);
  const std::string name = "picture.bmp";
  const std::string target = temp.Path(name);
  ASSERT_EQ(g_pfnIK5BmpFileSave(target.c_str(), first.p, 0, 0, "", "", ""), 1);
  const std::vector<std::uint8_t> firstBytes = ReadAll(target);
  ASSERT_EQ(g_pfnIK5BmpFileSave(target.c_str(), second.p, 0, 0, "", "", ""), 1);
  const std::vector<std::uint8_t> secondBytes = ReadAll(target);
  WriteAll(target, kOldBytes);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (;;) {
      g_pfnIK5BmpFileSave(target.c_str(), first.p, 0, 0, "", "", "");
      g_pfnIK5BmpFileSave(target.c_str(), second.p, 0, 0, "", "", "");
    }
  }
  // Kill once a save has replaced the file, while the next one is most
  // likely half-written (or after a while at the latest: the check below
  // holds whenever the kill lands).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  struct stat before {};
  ::stat(target.c_str(), &before);
  for (struct stat now = before; now.st_ino == before.st_ino && std::chrono::steady_clock::now() < giveUp;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::stat(target.c_str(), &now);
  }
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));

  const std::vector<std::uint8_t> now = ReadAll(target);
  EXPECT_TRUE(now == kOldBytes || now == firstBytes || now == secondBytes) << "a file of " << now.size() << " bytes";
  for (const std::string& entry : FolderEntries(temp.Folder()))
    EXPECT_TRUE(entry == name || IsHidden(entry)) << entry;
}

TEST_F(SafeSaves, ASaveThroughALinkKeepsTheLinkAndThePermissionBitsOfTheFileItReplaces) {
  NoiseDib dib(30, 20, 5);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.ext);
    const std::string real = temp.Path(std::string("real.") + f.ext);
    const std::string shown = temp.Path(std::string("shown.") + f.ext);
    WriteAll(real, kOldBytes);
    ::chmod(real.c_str(), 0604);
    fs::create_symlink(fs::path(real).filename(), shown);

    ASSERT_EQ(f.save(shown.c_str(), dib.p), 1);
    EXPECT_TRUE(fs::is_symlink(shown));
    void* back = g_pfnIK5FileLoad(real.c_str(), 0, 0, "", "", "");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(packed::Width(back), 30);
    EXPECT_EQ(packed::Height(back), 20);
    g_pfnIK5FreeMemory(back);
    EXPECT_EQ(ModeOf(real), 0604u);
    EXPECT_EQ(FolderEntries(temp.Folder()).size(), 2u);
    fs::remove(real);
    fs::remove(shown);
  }
}

// Every name of a file shows the new picture, and a disk that holds the new
// file only once the old one is gone still takes the save, whatever the
// encoder writes through.
TEST_F(SafeSaves, ASaveWritesInPlaceWhereANewFileWouldLoseANameOrFindNoRoom) {
  NoiseDib dib(300, 200, 6);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.ext);
    const std::string name = std::string("picture.") + f.ext;
    const std::string target = temp.Path(name);
    const std::string second = temp.Path("second-name");
    WriteAll(target, kOldBytes);
    ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    ASSERT_EQ(f.save(target.c_str(), dib.p), 1);
    const std::vector<std::uint8_t> saved = ReadAll(target);
    EXPECT_NE(saved, kOldBytes);
    EXPECT_EQ(ReadAll(second), saved);
    EXPECT_EQ(FolderEntries(temp.Folder()), (std::vector<std::string>{name, "second-name"}));
    fs::remove(second);

    // A disk as large as the picture and half again.
    const std::string disk = temp.Path(std::string("disk-") + f.ext);
    fs::create_directory(disk);
    const std::string size = "size=" + std::to_string((saved.size() * 3 / 2 + 4095) / 4096 * 4) + "k";
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      fs::remove(target);
      fs::remove(disk);
      continue;  // no small file system to be had here
    }
    const std::string onDisk = disk + "/" + name;
    WriteAll(onDisk, std::vector<std::uint8_t>(saved.size(), 'o'));
    EXPECT_EQ(f.save(onDisk.c_str(), dib.p), 1);
    EXPECT_EQ(ReadAll(onDisk), saved);
    EXPECT_EQ(FolderEntries(disk), std::vector<std::string>{name});
    ::umount2(disk.c_str(), MNT_DETACH);
    fs::remove(disk);
    fs::remove(target);
  }
}
