// Folder listing, the disk-space query and the hand-moved clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/Clock.h"
#include "platform/ui/FileSystem.h"

// Only regular files are listed (a link to one counts as one): a folder, a
// pipe or a dangling link named like a picture is left out.
TEST(FileSystem, FindFilesListsRegularFilesMatchingIgnoringCaseInNameOrder) {
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the new folder's path.
  char pattern[] = "/tmp/zfindXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir(pattern);
  // Matching covers the whole name: c.jpeg and d.jpg.png don't match *.jpg.
  for (const char* name : {"b.jpg", "A.JPG", "c.jpeg", "d.jpg.png"}) std::ofstream(dir / name) << "x";
  std::filesystem::create_directory(dir / "e.Jpg");
  ASSERT_EQ(::mkfifo((dir / "f.jpg").c_str(), 0600), 0);
  // g.jpg points at a regular file and is listed; h.jpg dangles and is not.
  std::filesystem::create_symlink(dir / "b.jpg", dir / "g.jpg");
  std::filesystem::create_symlink(dir / "missing.jpg", dir / "h.jpg");
  EXPECT_EQ(ui::FindFiles(dir.string(), "*.jpg"), (std::vector<std::string>{"A.JPG", "b.jpg", "g.jpg"}));
  // A folder that doesn't exist gives an empty list, not an error.
  EXPECT_TRUE(ui::FindFiles(dir.string() + "/missing", "*.jpg").empty());
  std::filesystem::remove_all(dir);
}

TEST(FileSystem, DiskSpaceIsKnownOnlyForAPathThatExists) {
  const ui::DiskSpace root = ui::QueryDiskSpace("/");
  EXPECT_TRUE(root.known);
  EXPECT_GT(root.total, 0);
  EXPECT_LE(root.available, root.free);
  EXPECT_LE(root.free, root.total);
  EXPECT_FALSE(ui::QueryDiskSpace("/no/such/folder/here").known);

  // The injected query replaces the real one; passing nullptr restores it, as the matching total
  // afterwards shows.
  ui::SetDiskSpaceQuery([](const std::string&) { return ui::DiskSpace{true, 1, 2, 3}; });
  EXPECT_EQ(ui::QueryDiskSpace("/").available, 1);
  ui::SetDiskSpaceQuery(nullptr);
  EXPECT_EQ(ui::QueryDiskSpace("/").total, root.total);
}

TEST(ManualClock, TimeOfDayCarriesAndWrapsAtMidnightWhileTheCountRuns) {
  ui::ManualClock clock;
  // 23:59:59.900 plus 250 ms carries through seconds, minutes and hours to 00:00:00.150.
  clock.SetTimeOfDay({2024, 12, 2, 31, 23, 59, 59, 900});
  clock.Advance(250);
  const ui::SystemTime t = clock.UtcNow();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.milliseconds, 150);
  EXPECT_EQ(clock.MonotonicMs(), 250);
  clock.SetTimeOfDay({2024, 1, 1, 1, 10, 0, 0, 0});
  // MonotonicMs ignores SetTimeOfDay: 250 plus 61000 gives 61250, while the time of day goes from
  // 10:00:00 to 10:01:01.
  clock.Advance(61000);
  EXPECT_EQ(clock.UtcNow().minute, 1);
  EXPECT_EQ(clock.UtcNow().second, 1);
  EXPECT_EQ(clock.MonotonicMs(), 61250);
}
