// The face of the file replacement and its ordinary way: a new file beside
// the target, given the old one's access and renamed over it at Commit.
#include "platform/core/replacement/FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/core/replacement/ReplacementParts.h"

using namespace replacement;

namespace {

// What the room probe asks the file system to reserve beyond a failed write.
constexpr off_t kRoomProbeBytes = 64 * 1024;

std::atomic<long> g_syncs{0};

}  // namespace

bool FileReplacement::Replace(const std::string& target, const std::function<bool(FileReplacement&)>& content,
                              Existing existing, Flush flush) {
  {
    FileReplacement file(target, flush);
    if (!file.IsOpen()) return false;
    if (content(file) && file.Commit(existing)) return true;
    if (!file.ShortOfRoom()) return false;
  }
  FileReplacement file(target, flush, Way::InPlace);
  return file.IsOpen() && content(file) && file.Commit(existing);
}

long FileReplacement::SyncCount() { return g_syncs.load(); }
FileReplacement::FileReplacement(const std::string& target, Flush flush, Way way) : flush_(flush) {
  ForgetKeptCopy();
  if (!Prepare(target, way)) Abandon();
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Prepare(const std::string& target, Way way) {
  if (target.empty()) return false;
  ::clock_gettime(CLOCK_REALTIME, &started_);
  struct stat st {};
  bool exists = false;
  if (!FollowLinks(target, resolved_, st, exists)) return false;
  name_ = NameOf(resolved_);
  if (name_.empty() || name_ == "." || name_ == "..") return false;
  folder_ = FolderOf(resolved_);
  if (!exists) return OpenBeside() && (unnamed_ || NewFileAccess());
  // Writing a pipe, device or folder is not replacing a file; a file this
  // process may not write is not replaced behind its protection either.
  if (!S_ISREG(st.st_mode)) return false;
  if (!MayUse(resolved_, st)) {
    errno = EACCES;
    return false;
  }
  if (::faccessat(AT_FDCWD, resolved_.c_str(), W_OK, AT_EACCESS) != 0) return false;
  replacing_ = true;
  mode_ = st.st_mode & 0777;
  owner_ = st.st_uid;
  group_ = st.st_gid;
  // A new file would leave the other names with the old content.
  inPlace_ = way == Way::InPlace || st.st_nlink > 1;
  if (!inPlace_ && OpenBeside()) {
    // The owner and group go first: only a file that can be given both
    // replaces the old one by a rename.
    struct stat made {};
    if (::fstat(fd_, &made) == 0 &&
        ((made.st_uid == owner_ && made.st_gid == group_) || ::fchown(fd_, owner_, group_) == 0))
      return true;
    Abandon();
  } else if (!inPlace_ && IsOutOfRoom(errno)) {
    // A disk that writes every changed block anew and has no room for a
    // new file has none for overwriting the old one either.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool anew = folder >= 0 && WritesBlocksAnew(folder);
    if (folder >= 0) ::close(folder);
    if (anew) return false;
  }
  inPlace_ = true;
  return OpenScratch();
}

bool FileReplacement::OpenBeside() {
  // A file without a name: nothing half-written ever shows in the folder, a
  // killed process leaves nothing behind, and the kernel gives it what any
  // new file made there gets (the folder's default access list or the
  // creation mask, and the folder's group where the folder passes it on).
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    unnamed_ = true;
    // Held until the file is renamed or removed: the clean-up of another
    // save leaves a temporary file that is still in use alone.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return true;
  }
  // File systems without unnamed files (network and user-space ones, older
  // kernels) get a hidden named one.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = TemporaryName();
    // Made with no permission bits, which the clean-up takes for a file
    // still being made while it is young, until it is locked; then only its
    // owner's.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fchmod(fd, 0600);
    fd_ = fd;
    temporary_ = path;
    return true;
  }
  return false;
}

std::FILE* FileReplacement::Stream() {
  if (!stream_ && fd_ >= 0) {
    const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return nullptr;
    stream_ = ::fdopen(copy, "w+b");
    if (!stream_) ::close(copy);
  }
  return stream_;
}

bool FileReplacement::Write(const void* data, std::size_t bytes) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::write(fd_, p, bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileReplacement::ShortOfRoom() {
  if (shortOfRoom_ || inPlace_ || !replacing_ || fd_ < 0) return shortOfRoom_;
  // A disk that writes blocks anew needs as much room to overwrite the
  // file as to write a new one: writing in place there cannot help.
  if (WritesBlocksAnew(fd_)) return false;
  // Whatever failed, the file system shows whether it is out of room by
  // refusing a little more; the file is thrown away either way.
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  shortOfRoom_ = IsOutOfRoom(::posix_fallocate(fd_, st.st_size, kRoomProbeBytes));
  return shortOfRoom_;
}

bool FileReplacement::Commit(Existing existing) {
  if (fd_ < 0) return false;
  bool ok = true;
  if (stream_) {
    ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = (std::fclose(stream_) == 0) && ok;
    stream_ = nullptr;
  }
  if (ok && !inPlace_ && replacing_) ok = TakeTargetAccess();
  if (ok && !inPlace_) {
    // The permission bits first and the attributes after: an access list
    // sets the group bits from its mask, so the mask is never widened. A new
    // file without a name got its access from the kernel.
    if (replacing_ || !unnamed_) ::fchmod(fd_, mode_);
    if (replacing_ && !CarryAttributes()) {
      // An attribute the disk has no room for is a lack of room like any
      // other (met by writing in place only where that needs no new room);
      // one that cannot be copied is kept by writing in place.
      if (IsOutOfRoom(errno))
        ok = false;
      else
        inPlace_ = true;
    } else if (!replacing_ && !accessList_.empty()) {
      ok = ::fsetxattr(fd_, kAccessListAttribute, accessList_.data(), accessList_.size(), 0) == 0;
    }
  }
  if (ok && inPlace_) {
    ok = existing == Existing::Replace && WriteInPlace(fd_);
  } else if (ok) {
    // On disk before it takes the name: a power cut after the rename must
    // not find a name pointing at blocks that were never written.
    ok = Sync(fd_);
  }
  if (!ok) ShortOfRoom();
  if (inPlace_) {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    // Linux releases the descriptor even when close reports an interruption.
    ok = (::close(fd_) == 0 || errno == EINTR) && ok;
    fd_ = -1;
    if (ok) RemoveStaleTemporaries();
    return ok;
  }
  // What closing the file reports (a network file system's late write
  // errors) comes from closing a duplicate; the file itself stays open, and
  // so locked, until it has taken the target's name.
  if (ok) {
    const int check = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    ok = check >= 0 && (::close(check) == 0 || errno == EINTR);
  }
  if (ok) ok = MoveIntoPlace(existing);
  if (!ok) {
    Abandon();
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  // The rename itself made durable; a folder that cannot be synced changes
  // nothing about the file now in place.
  if (flush_ == Flush::ToDisk) {
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      Sync(folder);
      ::close(folder);
    }
  }
  RemoveStaleTemporaries();
  return true;
}

bool FileReplacement::TakeTargetAccess() {
  // A target that is gone or no longer a file by now keeps what was read
  // when the save began; the rest of Commit meets what became of it.
  struct stat st {};
  if (::lstat(resolved_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // The file under the name may not be the one the save began with (that
    // one removed, another put there meanwhile): the folder's rule is met
    // by this one before its owner and mode are taken.
    if (!MayUse(resolved_, st)) {
      errno = EACCES;
      return false;
    }
    if (::faccessat(AT_FDCWD, resolved_.c_str(), W_OK, AT_EACCESS) != 0) return false;
    mode_ = st.st_mode & 0777;
    owner_ = st.st_uid;
    group_ = st.st_gid;
  }
  struct stat made {};
  if (::fstat(fd_, &made) != 0 ||
      ((made.st_uid != owner_ || made.st_gid != group_) && ::fchown(fd_, owner_, group_) != 0))
    inPlace_ = true;
  return true;
}

bool FileReplacement::Sync(int fd) { return flush_ == Flush::Skip || SyncToDisk(fd); }

bool replacement::SyncToDisk(int fd) {
  ++g_syncs;
  return ::fsync(fd) == 0 || errno == EINVAL;
}

bool FileReplacement::MoveIntoPlace(Existing existing) {
  if (unnamed_) {
    // A new name refuses an existing one: what Keep needs.
    if (existing == Existing::Keep) return LinkDescriptor(fd_, AT_FDCWD, resolved_);
    // A name of its own first, then the target's by a rename, which
    // replaces the old file in one step.
    bool linked = false;
    for (int attempt = 0; attempt < kNameAttempts && !linked; ++attempt) {
      const std::string path = TemporaryName();
      linked = LinkDescriptor(fd_, AT_FDCWD, path);
      if (linked) temporary_ = path;
      else if (errno != EEXIST) return false;
    }
    if (!linked) return false;
  }
  if (existing == Existing::Replace) {
    // The rename replaces whatever is under the name at this moment, which
    // may have been put there after the save began (or after it found the
    // name free): in a shared sticky folder only the saver's own or the
    // folder owner's, as the kernel holds any other user but the
    // administrator to.
    struct stat there {};
    if (::lstat(resolved_.c_str(), &there) == 0 && !MayUse(resolved_, there)) {
      errno = EACCES;
      return false;
    }
    return ::rename(temporary_.c_str(), resolved_.c_str()) == 0;
  }
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, resolved_.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a new hard link refuses an
  // existing name just the same.
  if (::link(temporary_.c_str(), resolved_.c_str()) != 0) return false;
  ::unlink(temporary_.c_str());
  return true;
}

void FileReplacement::Abandon() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (fd_ >= 0) {
    // Removed while still locked: a temporary is locked for as long as it
    // has its name.
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
}
