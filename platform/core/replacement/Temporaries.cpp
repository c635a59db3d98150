// The program's temporaries: their hidden names, the scratch folder and its
// files without a name, files without a name beside a target, and the
// clean-up of what killed saves left behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/replacement/ReplacementParts.h"

using namespace replacement;

namespace {

// How long a temporary without permission bits counts as still being made.
constexpr time_t kMakingSeconds = 60;

std::mutex g_scratchMutex;

std::string g_scratchFolder;

std::atomic<long> g_listings{0};

// The folders this run has listed for leftovers: device, inode and birth
// time (a folder removed and made anew may get the same inode number).
std::mutex g_listedMutex;

std::set<std::tuple<dev_t, ino_t, std::int64_t, std::uint32_t>> g_listedFolders;

bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether this run has yet to list the folder open as folder for leftovers;
// from now on it has.
bool FirstListing(int folder) {
  struct stat st {};
  if (::fstat(folder, &st) != 0) return false;
  std::int64_t bornSeconds = 0;
  std::uint32_t bornNanoseconds = 0;
  struct statx born {};
  if (::statx(folder, "", AT_EMPTY_PATH, STATX_BTIME, &born) == 0 && (born.stx_mask & STATX_BTIME) != 0) {
    bornSeconds = born.stx_btime.tv_sec;
    bornNanoseconds = born.stx_btime.tv_nsec;
  }
  const std::lock_guard<std::mutex> lock(g_listedMutex);
  return g_listedFolders.emplace(st.st_dev, st.st_ino, bornSeconds, bornNanoseconds).second;
}

}  // namespace

namespace replacement {

std::string ShortenedName(const std::string& name, std::size_t max) {
  if (name.size() <= max) return name;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::vector<std::string> ScratchFolders(std::optional<dev_t> device) {
  std::vector<std::string> folders;
  {
    const std::lock_guard<std::mutex> lock(g_scratchMutex);
    if (!g_scratchFolder.empty()) folders.push_back(g_scratchFolder);
  }
  if (folders.empty()) {
    const char* named = std::getenv("TMPDIR");
    if (named && named[0] == '/') folders.emplace_back(named);
    folders.emplace_back("/tmp");
  }
  if (device) {
    std::erase_if(folders, [&](const std::string& folder) {
      struct stat st {};
      return ::stat(folder.c_str(), &st) != 0 || st.st_dev != *device;
    });
  }
  return folders;
}

int OpenScratchFile() {
  for (const std::string& folder : ScratchFolders()) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = folder + "/.scratch-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::unlink(pattern.c_str());
      return fd;
    }
  }
  return -1;
}

bool IsUniqueChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string UniqueChars() {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  unsigned char bytes[kUniqueChars];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Early in boot the kernel's pool may not be ready: the clock, the
    // process and a count still give each try another name.
    static std::atomic<std::uint64_t> tries{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t v = static_cast<std::uint64_t>(now.tv_sec) * 1000000007u + static_cast<std::uint64_t>(now.tv_nsec) +
                      (static_cast<std::uint64_t>(::getpid()) << 40) + ++tries;
    for (unsigned char& b : bytes) {
      v = v * 6364136223846793005u + 1442695040888963407u;
      b = static_cast<unsigned char>(v >> 56);
    }
  }
  std::string chars;
  for (const unsigned char b : bytes) chars.push_back(kChars[b % (sizeof kChars - 1)]);
  return chars;
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t marker = std::strlen(kTemporaryMarker);
  if (name.size() < 2 + marker + kUniqueChars || name[0] != '.') return false;
  const std::size_t kept = name.size() - 1 - marker - kUniqueChars;
  return kept <= kMaxNameBytesKept && name.compare(1 + kept, marker, kTemporaryMarker) == 0 &&
         std::all_of(name.end() - static_cast<long>(kUniqueChars), name.end(), IsUniqueChar);
}

bool LinkDescriptor(int fd, int dir, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), dir, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // Without /proc the descriptor itself is linked, which the kernel allows
  // some processes only.
  return ::linkat(fd, "", dir, path.c_str(), AT_EMPTY_PATH) == 0;
}

int OpenUnnamedIn(int dir, const std::string& name, std::string* named) {
  int fd = ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = "." + ShortenedName(name, kMaxNameBytesKept) + kTemporaryMarker + UniqueChars();
    // Made without permission bits and locked, as a temporary is, so that
    // the clean-up of another save leaves it alone while it is in use.
    fd = ::openat(dir, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      ::fchmod(fd, 0600);
      if (named)
        *named = path;
      else
        ::unlinkat(dir, path.c_str(), 0);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace replacement

void FileReplacement::SetScratchFolder(const std::string& folder) {
  const std::lock_guard<std::mutex> lock(g_scratchMutex);
  g_scratchFolder = folder;
}

long FileReplacement::ListingCount() { return g_listings.load(); }

std::string FileReplacement::TemporaryName() const {
  return (folder_ == "/" ? std::string() : folder_) + "/." + ShortenedName(name_, kMaxNameBytesKept) +
         kTemporaryMarker + UniqueChars();
}

void FileReplacement::RemoveStaleTemporaries() const {
  // Scratch saves come by the hundred and are thrown away at exit; they
  // leave the clean-up to the user's own saves.
  if (flush_ == Flush::Skip) return;
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  // A folder is listed once a run, so that a save costs the same beside
  // twenty thousand files as in an empty folder.
  DIR* dir = FirstListing(folder) ? ::fdopendir(folder) : nullptr;
  if (!dir) {
    ::close(folder);
    return;
  }
  ++g_listings;
  // A temporary with no permission bits may be in the moment between being
  // made and being locked; one that has lacked them for longer than that
  // moment could ever take was left by a save killed in it.
  const timespec madeBefore{started_.tv_sec - kMakingSeconds, started_.tv_nsec};
  // Only files of this program's temporary form that belong to this user,
  // were last written before this save began, are not still being made and
  // are not held by a save still running: what killed saves left behind.
  // The mode and age come from the folder entry, so that a temporary its
  // owner cannot open (one without permission bits) is judged all the same.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid() || !Earlier(named.st_mtim, started_))
      continue;
    const bool unfinished = (named.st_mode & 0777) == 0;
    if (unfinished && !Earlier(named.st_mtim, madeBefore)) continue;
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // Only its owner's temporary without bits that has been so for
      // longer than a save is ever in that moment: what a save killed
      // there left, which nothing holds.
      if (errno == EACCES && unfinished) ::unlinkat(folder, name.c_str(), 0);
      continue;
    }
    // One that can be opened goes only while no save holds it and while it
    // is still the file found under the name.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
        named.st_ino == st.st_ino)
      ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
  }
  ::closedir(dir);
}
