// Filling a test's small disk to a chosen free room, and waiting for room a
// removed file gives back to show: a disk that writes blocks anew frees them
// in the background, so its free figure lags behind the removal.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/Waits.h"

namespace testsupport {

// Takes up all the room on the disk at folder but about leave bytes: a
// spacer of that size is written, the rest is reserved by a filler file,
// and the spacer is removed once the disk is full. The filler is reserved in
// pieces down to grain bytes, so what is left may exceed leave by less than
// that: a disk whose answers change within a few blocks of room needs a fine
// grain.
inline void FillDisk(const std::string& folder, std::size_t leave, off_t grain = 64 * 1024) {
  WriteAll(folder + "/spacer", std::string(leave, 's'));
  const int filler = ::open((folder + "/filler").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(filler, 0);
  off_t size = 0;
  for (off_t chunk = off_t{1} << 30; chunk >= grain;) {
    if (::fallocate(filler, 0, size, chunk) == 0)
      size += chunk;
    else
      chunk /= 2;
  }
  ::close(filler);
  std::filesystem::remove(folder + "/spacer");
  const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(top, 0);
  ::syncfs(top);
  ::close(top);
}

// Waits (flushing the disk) until its free figure shows at least `bytes`;
// false when it has not within the tests' ceiling.
inline bool RoomShows(const std::string& folder, unsigned long long bytes) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  for (;;) {
    const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top >= 0) {
      ::syncfs(top);
      ::close(top);
    }
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) == 0 && static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= bytes)
      return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
