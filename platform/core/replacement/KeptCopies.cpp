// Kept copies: the copy of the old content that a write in place names
// before the target changes, where it is kept when the old content cannot
// be put back, and how the save tells the user.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/replacement/ReplacementParts.h"

using namespace replacement;

namespace {

// Where the last save of this thread kept the old content it could not put
// back; "" where it kept none.
thread_local std::string g_keptCopy;

}  // namespace

namespace replacement {

bool MakeKeptName(int dir, const std::string& name, const std::function<bool(const std::string&)>& make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (make("." + ShortenedName(name, kMaxNameBytesKept) + kKeptInfix + UniqueChars())) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

void ForgetKeptCopy() { g_keptCopy.clear(); }

OldCopy::~OldCopy() {
  if (!kept_) Unname();
  if (fd_ >= 0) ::close(fd_);
  if (dir_ >= 0) ::close(dir_);
}

bool OldCopy::OpenIn(const std::string& folder, const std::string& target, bool named) {
  if (fd_ >= 0 || dir_ >= 0) return false;
  dir_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_ < 0) return false;
  folder_ = folder;
  target_ = target;
  fd_ = OpenUnnamedIn(dir_, target, named ? &name_ : nullptr);
  if (fd_ >= 0) return true;
  const int error = errno;
  ::close(dir_);
  dir_ = -1;
  errno = error;
  return false;
}

bool OldCopy::OpenInScratch(const std::string& target, std::optional<dev_t> device, bool named) {
  for (const std::string& folder : ScratchFolders(device)) {
    if (OpenIn(folder, target, named)) return true;
  }
  return false;
}

std::string OldCopy::Path() const { return (folder_ == "/" ? std::string() : folder_) + "/" + name_; }

bool OldCopy::Name(const std::function<void(int)>& share) {
  if (fd_ < 0 || kept_) return kept_;
  if (!SyncToDisk(fd_)) return false;
  share(fd_);
  std::string made;
  const std::string from = name_;
  const bool named = MakeKeptName(dir_, target_, [&](const std::string& name) {
    made = name;
    if (from.empty()) return LinkDescriptor(fd_, dir_, name);
    if (::renameat2(dir_, from.c_str(), dir_, name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a new link refuses an
    // existing name just the same.
    if (::linkat(dir_, from.c_str(), dir_, name.c_str(), 0) != 0) return false;
    ::unlinkat(dir_, from.c_str(), 0);
    return true;
  });
  if (!named) return false;
  name_ = made;
  kept_ = true;
  // The name itself on disk, so that a power cut leaves it too.
  if (SyncToDisk(dir_)) return true;
  Unname();
  return false;
}

void OldCopy::Unname() {
  if (!name_.empty()) {
    struct stat mine {};
    struct stat there {};
    if (::fstat(fd_, &mine) == 0 && ::fstatat(dir_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
      ::unlinkat(dir_, name_.c_str(), 0);
  }
  name_.clear();
  kept_ = false;
}

}  // namespace replacement

const std::string& FileReplacement::KeptCopy() { return g_keptCopy; }

std::string FileReplacement::TakeKeptCopy() { return std::exchange(g_keptCopy, std::string()); }

bool FileReplacement::KeepOldContent(OldCopy& old, off_t length) {
  const int fd = old.Descriptor();
  // A copy named before the target changed is on disk with its access
  // already. One that was not (a save that skips flushing) is flushed where
  // the disk allows: a copy that cannot be flushed is still better kept
  // than lost.
  if (!old.Kept()) {
    Sync(fd);
    ShareWithOwner(fd);
  }
  if (old.Kept() && old.Folder() == folder_) {
    g_keptCopy = old.Path();
    return true;
  }
  // Beside the target first, where the user looks and which is not
  // emptied at restart, else where a named copy already is, else in the
  // scratch folder. The copy is linked where its disk allows, else written
  // out again.
  std::vector<std::string> folders{folder_};
  if (!old.Kept()) {
    for (const std::string& folder : ScratchFolders()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) continue;
    std::string keptName;
    bool kept = false;
    for (const bool link : {true, false}) {
      kept = MakeKeptName(dir, name_, [&](const std::string& name) {
        keptName = name;
        if (link) return LinkDescriptor(fd, dir, name);
        const int copy = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy < 0) return false;
        ShareWithOwner(copy);
        const bool written = CopyBytes(fd, copy, length) && Sync(copy);
        ::close(copy);
        if (!written) ::unlinkat(dir, name.c_str(), 0);
        // Any error but a clash ends the tries in this folder.
        if (!written) errno = EIO;
        return written;
      });
      if (kept) break;
    }
    if (kept) Sync(dir);
    ::close(dir);
    if (kept) {
      g_keptCopy = (folder == "/" ? std::string() : folder) + "/" + keptName;
      // The copy has its name beside the target now.
      old.Unname();
      return true;
    }
  }
  if (!old.Kept()) return false;
  g_keptCopy = old.Path();
  return true;
}
