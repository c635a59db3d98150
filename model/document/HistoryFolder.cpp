// The history folder: made under a temporary root that is always absolute,
// marked by an owner lock held for the life of the process, and found again
// at a later start once that lock is free. Plain POSIX: directory file
// descriptors keep every removal inside the folder that was checked, and no
// link is ever followed out of it. The clean-up never crosses a mount point,
// which Linux's mount ids tell where device numbers cannot (a bind mount of
// a folder of the same disk).
#include "model/document/HistoryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Paths.h"

namespace {

constexpr const char* kSystemTemporaryFolder = "/tmp";
// The lock is written under this name first and renamed once held, so a
// cleaner never finds the lock file before its owner holds it.
constexpr const char* kNewLockName = "owner.lock.new";

// An absolute path of an existing folder this user may make entries in,
// resolved without links; "" otherwise.
std::string UsableFolder(const char* path) {
  if (!path || path[0] != '/') return std::string();
  char resolved[PATH_MAX];
  if (!::realpath(path, resolved)) return std::string();
  struct stat st {};
  if (::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  if (::access(resolved, W_OK | X_OK) != 0) return std::string();
  return resolved;
}

// prefix + "-" + six characters of mkdtemp's alphabet.
bool IsFolderName(const char* name, const std::string& prefix) {
  const std::size_t n = prefix.size();
  if (std::strncmp(name, prefix.c_str(), n) != 0 || name[n] != '-' || std::strlen(name) != n + 7) return false;
  for (const char* c = name + n + 1; *c; ++c) {
    const bool alnum = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// The names in the folder open at folderFd, "." and ".." left out.
std::vector<std::string> EntryNames(int folderFd) {
  std::vector<std::string> names;
  const int listFd = ::dup(folderFd);
  if (listFd < 0) return names;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// Headers older than kernel 5.8 lack the flag; the kernel's value.
#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x1000U
#endif

// The mount id of the open file fd from statx (kernel 5.8 and later).
bool StatxMountId(int fd, std::uint64_t& id) {
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_MNT_ID, &sx) != 0 ||
      !(sx.stx_mask & STATX_MNT_ID))
    return false;
  id = sx.stx_mnt_id;
  return true;
}

// The mount id of the open file fd from name_to_handle_at, which older
// kernels give too; false where the file system makes no handles.
bool HandleMountId(int fd, std::uint64_t& id) {
  alignas(file_handle) unsigned char storage[sizeof(file_handle) + MAX_HANDLE_SZ] = {};
  auto* handle = reinterpret_cast<file_handle*>(storage);
  handle->handle_bytes = MAX_HANDLE_SZ;
  int mountId = 0;
  if (::name_to_handle_at(fd, "", handle, &mountId, AT_EMPTY_PATH) != 0) return false;
  id = static_cast<std::uint64_t>(mountId);
  return true;
}

// True only when the two open folders are proven to lie on one mount: a
// folder with a file system or a bind mount of its own is a mount point
// that the clean-up does not cross. Both ids come from the same call; where
// neither call gives both, the folders count as different.
bool SameMount(int fdA, int fdB) {
  struct stat a {}, b {};
  if (::fstat(fdA, &a) != 0 || ::fstat(fdB, &b) != 0 || a.st_dev != b.st_dev) return false;
  std::uint64_t idA = 0, idB = 0;
  if (StatxMountId(fdA, idA) && StatxMountId(fdB, idB)) return idA == idB;
  if (HandleMountId(fdA, idA) && HandleMountId(fdB, idB)) return idA == idB;
  return false;
}

// Sub-folders deeper than this are left (with the folder above them): a
// dead history folder never holds such a tree, and each level keeps a
// descriptor open.
constexpr int kMaxFolderDepth = 64;

// Deletes every entry of the folder open at folderFd, sub-folders with
// everything in them, except the one named `keep` ("" for none). A link is
// deleted itself, never followed; a sub-folder on another mount (another
// file system or a bind mount) is not entered, nor one that cannot be shown
// to be on this folder's mount, and stays. True when nothing but `keep` is
// left.
bool DeleteTree(int folderFd, const char* keep, int depth) {
  struct stat folderStat {};
  if (::fstat(folderFd, &folderStat) != 0) return false;
  bool emptied = true;
  for (const std::string& name : EntryNames(folderFd)) {
    if (name == keep) continue;
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      emptied = emptied && errno == ENOENT;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      bool inner = false;
      if (depth < kMaxFolderDepth && st.st_dev == folderStat.st_dev) {
        // O_NOFOLLOW: an entry swapped for a link since the check is not
        // entered.
        const int innerFd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (innerFd >= 0) {
          struct stat opened {};
          inner = ::fstat(innerFd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
                  SameMount(folderFd, innerFd) && DeleteTree(innerFd, "", depth + 1);
          ::close(innerFd);
        }
      }
      if (!inner || ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0) emptied = false;
    } else if (::unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT) {
      emptied = false;
    }
  }
  return emptied;
}

// Removes root/name when it is this user's folder on the root's own mount
// and its owner lock can be taken; true when it is gone. A folder that is a
// mount point is left whole, its lock untouched.
bool RemoveIfAbandoned(int rootFd, const char* name) {
  struct stat st {};
  if (::fstatat(rootFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  const int folderFd = ::openat(rootFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return false;
  if (!SameMount(rootFd, folderFd)) {
    ::close(folderFd);
    return false;
  }
  bool removed = false;
  const int lockFd = ::openat(folderFd, HistoryFolder::kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat lockStat {};
  // No lock: a folder being made, or not ours to judge; left alone.
  if (lockFd >= 0 && ::fstat(lockFd, &lockStat) == 0 && S_ISREG(lockStat.st_mode) &&
      ::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
    // The lock goes last: a folder that cannot be emptied keeps it, so a
    // later start tries again.
    removed = DeleteTree(folderFd, HistoryFolder::kLockName, 0) &&
              ::unlinkat(folderFd, HistoryFolder::kLockName, 0) == 0 &&
              ::unlinkat(rootFd, name, AT_REMOVEDIR) == 0;
  }
  if (lockFd >= 0) ::close(lockFd);
  ::close(folderFd);
  return removed;
}

// True when the folder holds nothing but its owner lock.
bool OnlyLockLeft(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  bool only = true;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && std::strcmp(name, HistoryFolder::kLockName) != 0)
      only = false;
  }
  ::closedir(dir);
  return only;
}

}  // namespace

HistoryFolder::~HistoryFolder() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string HistoryFolder::TemporaryRoot() {
  const std::string fromEnvironment = UsableFolder(std::getenv("TMPDIR"));
  if (!fromEnvironment.empty()) return fromEnvironment;
  const std::string system = UsableFolder(kSystemTemporaryFolder);
  return system.empty() ? std::string(kSystemTemporaryFolder) : system;
}

int HistoryFolder::RemoveAbandoned(const std::string& root, const std::string& prefix) {
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) return 0;
  std::vector<std::string> candidates;
  const int listFd = ::dup(rootFd);
  if (DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
    while (const dirent* entry = ::readdir(dir))
      if (IsFolderName(entry->d_name, prefix)) candidates.emplace_back(entry->d_name);
    ::closedir(dir);
  } else if (listFd >= 0) {
    ::close(listFd);
  }
  int removed = 0;
  for (const std::string& name : candidates) removed += RemoveIfAbandoned(rootFd, name.c_str()) ? 1 : 0;
  ::close(rootFd);
  return removed;
}

bool HistoryFolder::Make(const std::string& root, const std::string& prefix) {
  Remove();
  std::string pattern = JoinPath(root, prefix + "-XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return false;
  path_ = buffer.data();

  const std::string fresh = JoinPath(path_, kNewLockName);
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // usable, only never cleaned by a later start
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(fresh.c_str(), JoinPath(path_, kLockName).c_str()) != 0) {
    ::unlink(fresh.c_str());
    ::close(fd);
    return true;
  }
  lockFd_ = fd;
  return true;
}

void HistoryFolder::Remove() {
  if (path_.empty()) return;
  // A folder still holding other files (one that could not be deleted)
  // keeps its lock file, so a later start, finding the lock free, removes it.
  if (OnlyLockLeft(path_)) {
    ::unlink(JoinPath(path_, kLockName).c_str());
    ::rmdir(path_.c_str());
  }
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  path_.clear();
}
