// Writing the target in place, for where a new file cannot carry what the
// old one did: the overwrite checked and reserved before a byte changes,
// and on a disk that writes blocks anew the clone way, each putting the old
// content back where a step fails.
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/replacement/ReplacementParts.h"

using namespace replacement;

namespace {

// The block in which contents are copied between files.
constexpr std::size_t kCopyBlockBytes = 1 << 20;

// How long an in-place save waits for another one writing the same file,
// and how often it looks.
constexpr std::chrono::seconds kLockWait{3};

constexpr std::chrono::milliseconds kLockPoll{20};

// How many of the first length bytes of fd lie in blocks it shares with
// another file (a copy that shares them, as XFS makes); 0 where the file
// system does not tell.
off_t SharedBytes(int fd, off_t length) {
  constexpr unsigned kExtentsPerCall = 64;
  std::vector<char> buffer(sizeof(fiemap) + kExtentsPerCall * sizeof(fiemap_extent));
  auto* map = reinterpret_cast<fiemap*>(buffer.data());
  off_t shared = 0;
  std::uint64_t at = 0;
  const auto end = static_cast<std::uint64_t>(length);
  while (at < end) {
    std::fill(buffer.begin(), buffer.end(), 0);
    map->fm_start = at;
    map->fm_length = end - at;
    map->fm_extent_count = kExtentsPerCall;
    if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0) break;
    bool last = false;
    for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
      const fiemap_extent& extent = map->fm_extents[i];
      const std::uint64_t from = std::max<std::uint64_t>(extent.fe_logical, at);
      const std::uint64_t to = std::min<std::uint64_t>(extent.fe_logical + extent.fe_length, end);
      if ((extent.fe_flags & FIEMAP_EXTENT_SHARED) && to > from) shared += static_cast<off_t>(to - from);
      last = last || (extent.fe_flags & FIEMAP_EXTENT_LAST);
    }
    const fiemap_extent& final = map->fm_extents[map->fm_mapped_extents - 1];
    if (last || final.fe_logical + final.fe_length <= at) break;
    at = final.fe_logical + final.fe_length;
  }
  return shared;
}

// What a disk that writes blocks anew may need beyond the bytes of the
// content when its free figure is all there is to go by: a 64 MB btrfs
// whose data and bookkeeping share their blocks ran out of room part-way
// through a 3 MB picture with its free figure up to 1.7 MB above the
// picture's length. A fixed part well above that and a small share of the
// length, never a share of the disk, which would refuse saves on a large
// disk far from full.
constexpr unsigned long long kAnewMarginBytes = 8ull << 20;

constexpr unsigned long long kAnewMarginShare = 8;  // one eighth of the length

// Whether the disk of the target, whose state before the save is st, has
// room to overwrite it with length bytes. A disk that writes blocks anew
// needs all of them free and a margin besides: there free room is what
// counts (its "free for the administrator" figure is not a reserve it may
// use, and on btrfs far more than a file can take). Elsewhere the blocks
// the file does not have yet are needed, and new ones for those it shares
// with a copy, and the administrator may use the reserve. A file system
// that gives no figures is not judged here.
bool HasRoomFor(int target, const struct stat& st, off_t length) {
  struct statfs fs {};
  if (::fstatfs(target, &fs) != 0 || fs.f_blocks == 0) return true;
  const unsigned long long unit = static_cast<unsigned long long>(fs.f_frsize > 0 ? fs.f_frsize : fs.f_bsize);
  if (WritesBlocksAnew(fs)) {
    const auto bytes = static_cast<unsigned long long>(length);
    return static_cast<unsigned long long>(fs.f_bavail) * unit >= bytes + kAnewMarginBytes + bytes / kAnewMarginShare;
  }
  const long long needed = static_cast<long long>(length) - static_cast<long long>(st.st_blocks) * 512 +
                           static_cast<long long>(SharedBytes(target, std::min(st.st_size, length)));
  if (needed <= 0) return true;
  const unsigned long long free = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  return free * unit >= static_cast<unsigned long long>(needed);
}

// Reserves the room for overwriting the target's old content of oldLength
// bytes with length bytes, so that the writing cannot run out of it. The
// blocks it shares with a copy are first made its own (unshared): writing
// them would need new room, and a reservation takes them as already there.
// fallocate itself, not posix_fallocate, whose fallback writes every
// block, which reserves nothing on some disks and takes long over a
// network. A file system that can do neither is written without; the room
// was checked, and every step of the writing is. False leaves the content
// and the length as they were.
bool Reserve(int target, off_t oldLength, off_t length) {
  const off_t shared = std::min(oldLength, length);
  int r = 0;
  do {
    r = shared > 0 ? ::fallocate(target, FALLOC_FL_UNSHARE_RANGE, 0, shared) : 0;
  } while (r != 0 && errno == EINTR);
  // Not supported, or nothing that can be shared here.
  if (r != 0 && errno != EOPNOTSUPP && errno != EINVAL) return false;
  do {
    r = length > 0 ? ::fallocate(target, 0, 0, length) : 0;
  } while (r != 0 && errno == EINTR);
  if (r == 0 || errno == EOPNOTSUPP || errno == ENOSYS) return true;
  // A reservation that failed part-way may have lengthened the file.
  struct stat st {};
  if (::fstat(target, &st) == 0 && st.st_size != oldLength) ::ftruncate(target, oldLength);
  return false;
}

// Sets the length of fd to length, leaving a file that has it untouched.
bool CutTo(int fd, off_t length) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  return st.st_size == length || ::ftruncate(fd, length) == 0;
}

// Takes the lock that in-place saves of one file exclude each other with:
// one on the open file, not on the process, so that two windows of one
// program exclude each other too. Another save holding it is waited for a
// while. A file system without such locks is written unlocked.
bool LockForWriting(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    const int error = errno;
    if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return true;
    if (error != EINTR && error != EAGAIN && error != EACCES) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (error != EINTR) std::this_thread::sleep_for(kLockPoll);
  }
}

// Clones length bytes of from at offset at into to at the same offset
// (0: to from's end).
bool CloneRange(int from, int to, off_t at, off_t length) {
  int r = 0;
  if (at == 0 && length == 0) {
    do {
      r = ::ioctl(to, FICLONE, from);
    } while (r != 0 && errno == EINTR);
    return r == 0;
  }
  file_clone_range range{};
  range.src_fd = from;
  range.src_offset = static_cast<std::uint64_t>(at);
  range.src_length = static_cast<std::uint64_t>(length);
  range.dest_offset = static_cast<std::uint64_t>(at);
  do {
    r = ::ioctl(to, FICLONERANGE, &range);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

// Makes the file open as to hold exactly the length bytes from holds by
// sharing its blocks (a clone), which needs no room for the content itself,
// without emptying it first: a disk too full for the clone's bookkeeping
// refuses the first extent with to as it was. A clone that reaches to's end
// may be of any length; one that ends inside to must end on a block
// boundary, so a shorter content has its whole blocks cloned first, then to
// is cut to length and the last part block cloned onto its end. False with
// errno where the disk cannot share blocks between these two files or ran
// out of room; to may then be partly cloned.
bool CloneOver(int from, int to, off_t length) {
  struct stat st {};
  struct statfs fs {};
  if (::fstat(to, &st) != 0 || ::fstatfs(to, &fs) != 0) return false;
  if (length >= st.st_size) return CloneRange(from, to, 0, 0);
  const off_t block = fs.f_bsize > 0 ? static_cast<off_t>(fs.f_bsize) : 4096;
  const off_t whole = length / block * block;
  if (whole > 0 && !CloneRange(from, to, 0, whole)) return false;
  if (::ftruncate(to, length) != 0) return false;
  return whole == length || CloneRange(from, to, whole, 0);
}

// Whether to holds exactly the length bytes from holds.
bool SameContent(int from, int to, off_t length) {
  struct stat st {};
  if (::fstat(to, &st) != 0 || st.st_size != length) return false;
  std::vector<char> a(static_cast<std::size_t>(std::min<off_t>(length, kCopyBlockBytes))), b(a.size());
  for (off_t at = 0; at < length;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(length - at, kCopyBlockBytes));
    const ssize_t got = ReadFully(from, a.data(), want, at);
    if (got != static_cast<ssize_t>(want) || ReadFully(to, b.data(), want, at) != got ||
        std::memcmp(a.data(), b.data(), want) != 0)
      return false;
    at += got;
  }
  return true;
}

// Whether a refused clone says the disk (or this pair of files) cannot
// share blocks at all, rather than that it ran out of room.
bool CannotClone(int error) {
  return error == EOPNOTSUPP || error == ENOTTY || error == EXDEV || error == EINVAL || error == ENOSYS ||
         error == EPERM || error == ETXTBSY;
}

}  // namespace

namespace replacement {

ssize_t ReadFully(int fd, char* into, std::size_t want, off_t at) {
  std::size_t done = 0;
  while (done < want) {
    const ssize_t n = ::pread(fd, into + done, want - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool CopyBytes(int from, int to, off_t length, Blocks blocks) {
  std::vector<char> block(static_cast<std::size_t>(std::min<off_t>(length, kCopyBlockBytes)));
  std::vector<char> there(blocks == Blocks::Changed ? block.size() : 0);
  for (off_t at = 0; at < length;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(length - at, kCopyBlockBytes));
    const ssize_t got = ReadFully(from, block.data(), want, at);
    if (got <= 0) return false;
    const std::size_t bytes = static_cast<std::size_t>(got);
    const bool same = blocks == Blocks::Changed && ReadFully(to, there.data(), bytes, at) == got &&
                      std::memcmp(block.data(), there.data(), bytes) == 0;
    for (std::size_t done = 0; !same && done < bytes;) {
      const ssize_t n = ::pwrite(to, block.data() + done, bytes - done, at + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    at += got;
  }
  return true;
}

bool WritesBlocksAnew(const struct statfs& fs) {
  switch (static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) {
    case 0x9123683Eul:  // btrfs
    case 0x2FC12FC1ul:  // ZFS
    case 0xCA451A4Eul:  // bcachefs
    case 0x3434ul:      // nilfs2
      return true;
    default:
      return false;
  }
}

bool WritesBlocksAnew(int fd) {
  struct statfs fs {};
  return ::fstatfs(fd, &fs) == 0 && WritesBlocksAnew(fs);
}

}  // namespace replacement

bool FileReplacement::OpenScratch() {
  temporary_.clear();
  unnamed_ = false;
  // On a disk that writes blocks anew the content is moved into the target
  // from a file on its disk: written beside it from the start, it proves its
  // room as it is written and is not copied a second time.
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (WritesBlocksAnew(dir)) fd_ = OpenUnnamedIn(dir, name_);
    ::close(dir);
  }
  if (fd_ < 0) fd_ = OpenScratchFile();
  return fd_ >= 0;
}

bool FileReplacement::WriteInPlace(int source) {
  struct stat st {};
  if (::fstat(source, &st) != 0) return false;
  const off_t length = st.st_size;
  const int target = ::open(resolved_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (target < 0) return false;
  // Locked before the old content is read, so that it is the content no
  // other save is changing, and until the new content is on disk. The name
  // may lead to another file than the one the save began with by now: the
  // folder's rule is met by the file opened, not by what the name showed.
  bool ok = LockForWriting(target) && ::fstat(target, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && !MayUse(resolved_, st)) {
    errno = EACCES;
    ok = false;
  }
  const off_t oldLength = st.st_size;
  // A refused reservation or write may set the modification time although
  // the file holds its old content again: it then gets its old time back
  // (where this process may set it, as the owner may).
  const timespec oldTimes[2] = {{0, UTIME_OMIT}, st.st_mtim};
  // A disk that writes every changed block anew may run out of room
  // part-way through an overwrite whatever its free figure said: there the
  // new content is moved in by sharing the blocks of a copy that has
  // already proven its room.
  if (ok && WritesBlocksAnew(target)) {
    bool decided = false;
    const bool written = WriteByCloning(source, target, oldLength, oldTimes, decided);
    if (decided) return ::close(target) == 0 && written;
  }
  // The old content is kept before anything is written, and a flushed save
  // gives that copy a name, so that a process stopped while the target
  // changes leaves it behind; then the room is checked before it is
  // reserved, so that a disk that cannot take the new content refuses
  // before the file changes at all.
  OldCopy old;
  const bool named = flush_ == Flush::ToDisk;
  ok = ok && old.OpenInScratch(name_, std::nullopt, named) && CopyBytes(target, old.Descriptor(), oldLength) &&
       HasRoomFor(target, st, length) && (!named || old.Name([this](int fd) { ShareWithOwner(fd); }));
  if (ok && !Reserve(target, oldLength, length)) {
    ::futimens(target, oldTimes);
    old.Unname();
    ok = false;
  } else if (ok) {
    ok = CopyBytes(source, target, length) && CutTo(target, length) && Sync(target);
    if (ok) {
      old.Unname();
    } else if (CopyBytes(old.Descriptor(), target, oldLength, Blocks::Changed) && CutTo(target, oldLength) &&
               Sync(target)) {
      ::futimens(target, oldTimes);
      old.Unname();
    } else {
      // Where even the old content cannot be put back whole, the copy is
      // kept under a name of its own.
      KeepOldContent(old, oldLength);
    }
  }
  ok = ::close(target) == 0 && ok;
  return ok;
}

bool FileReplacement::WriteByCloning(int source, int target, off_t oldLength, const timespec oldTimes[2],
                                     bool& decided) {
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Content already on the target's disk (written beside it from the start,
  // or in a scratch folder there) is moved in from where it is; other
  // content is copied beside it first.
  struct stat st {};
  struct stat on {};
  const bool ready = ::fstat(source, &st) == 0 && ::fstat(target, &on) == 0 && st.st_dev == on.st_dev;
  const int staged = dir < 0 ? -1 : ready ? source : OpenUnnamedIn(dir, name_);
  const auto closeStaged = [&] {
    if (staged >= 0 && staged != source) ::close(staged);
  };
  OldCopy old;
  const bool named = flush_ == Flush::ToDisk;
  bool ok = false;
  // A folder that refuses a new file leaves the checked overwrite.
  if (staged >= 0) {
    // The new content in a file of its own on the target's disk, flushed
    // whatever the save's flushing: a disk without room for it refuses
    // here, with the target untouched.
    decided = true;
    ok = (ready || CopyBytes(source, staged, st.st_size)) && ::fsync(staged) == 0;
    // The old content shared into a file of its own beside the target: what
    // the target returns to if moving the new one in fails, and what is kept
    // if even that fails. It also shows whether the disk shares blocks.
    // Content that the target's folder refused lies in a scratch folder on
    // the target's disk: the old content's file goes there too, so the
    // folder's refusal does not refuse the save.
    ok = ok && (old.OpenIn(folder_, name_, named) || (ready && old.OpenInScratch(name_, on.st_dev, named)));
    if (ok && !CloneRange(target, old.Descriptor(), 0, 0)) {
      ok = false;
      // A disk that cannot share blocks between these files gets the
      // checked overwrite, once the copy's room is free again.
      decided = !CannotClone(errno);
      if (!decided) {
        closeStaged();
        ::syncfs(target);
        ::close(dir);
        return false;
      }
    }
    // Named on the target's disk before the target changes.
    ok = ok && (!named || old.Name([this](int fd) { ShareWithOwner(fd); }));
    if (ok) {
      ok = CloneOver(staged, target, st.st_size) && Sync(target);
      if (ok) {
        old.Unname();
      } else if ((SameContent(old.Descriptor(), target, oldLength) ||
                  CloneOver(old.Descriptor(), target, oldLength)) &&
                 Sync(target)) {
        ::futimens(target, oldTimes);
        old.Unname();
      } else {
        KeepOldContent(old, oldLength);
      }
    }
  }
  closeStaged();
  if (dir >= 0) ::close(dir);
  return ok;
}
