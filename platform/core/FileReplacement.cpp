#include "platform/core/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Links followed before the chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;
// Bytes of the target's name kept in the temporary file's name, so the
// hidden name with its prefix and suffix stays within a file name's limit.
constexpr std::size_t kMaxNameBytesKept = 200;
// What marks a file as one of this program's temporaries: "." + the
// target's name + this + kUniqueChars letters or digits. No user or other
// tool makes names of this form, so the clean-up removes nothing else.
constexpr const char* kTemporaryMarker = ".zanthorp-new.";
// The random letters and digits that end a temporary's name.
constexpr std::size_t kUniqueChars = 6;
// How long a temporary without permission bits counts as still being made.
constexpr time_t kMakingSeconds = 60;
// Names tried before a folder full of look-alikes counts as refusing.
constexpr int kNameAttempts = 100;
// What the room probe asks the file system to reserve beyond a failed write.
constexpr off_t kRoomProbeBytes = 64 * 1024;
// The block in which contents are copied between files.
constexpr std::size_t kCopyBlockBytes = 1 << 20;
// The access list's attribute: copying it carries the list.
constexpr const char* kAccessListAttribute = "system.posix_acl_access";
// A folder's default access list: what its new files' lists are made from.
constexpr const char* kDefaultListAttribute = "system.posix_acl_default";

std::mutex g_scratchMutex;
std::string g_scratchFolder;
std::atomic<long> g_syncs{0};
std::atomic<long> g_listings{0};
// Where the last save of this thread kept the old content it could not put
// back; "" where it kept none.
thread_local std::string g_keptCopy;
// The folders this run has listed for leftovers: device, inode and birth
// time (a folder removed and made anew may get the same inode number).
std::mutex g_listedMutex;
std::set<std::tuple<dev_t, ino_t, std::int64_t, std::uint32_t>> g_listedFolders;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The contents of the symbolic link at path; empty when it cannot be read.
std::string ReadLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

// Whether the link or file at path (st describes it) may be followed or
// written. In a sticky folder that every user may write, like the system's
// temporary folder, anyone can plant a link that points a save at another
// user's files, or a file open to all that would take the picture and leave
// it in the planter's hands: only the saver's own and the folder owner's are
// used there, the rule the kernel applies to the links it follows itself and
// to the files a program creates. A folder only a group may write is left to
// its group.
bool MayUse(const std::string& path, const struct stat& st) {
  struct stat folder {};
  if (::stat(FolderOf(path).c_str(), &folder) != 0) return false;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return st.st_uid == ::geteuid() || st.st_uid == folder.st_uid;
}

// Follows the symbolic links from path to the name they finally lead to.
// exists tells whether something is there (st describes it). False for a
// loop, an unreadable link, a link that may not be followed or a folder
// that cannot be searched.
bool FollowLinks(std::string path, std::string& resolved, struct stat& st, bool& exists) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      exists = false;
      resolved = path;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      resolved = path;
      return true;
    }
    if (!MayUse(path, st)) {
      errno = EACCES;
      return false;
    }
    const std::string link = ReadLink(path);
    if (link.empty()) return false;
    if (link[0] == '/') {
      path = link;
    } else {
      const std::string folder = FolderOf(path);
      path = (folder == "/" ? std::string() : folder) + "/" + link;
    }
  }
  errno = ELOOP;
  return false;
}

// The process's file-creation mask, read without changing it (umask() would
// change it for every thread while it is read).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Cuts a name to at most max bytes without splitting a UTF-8 sequence.
std::string ShortenedName(const std::string& name, std::size_t max) {
  if (name.size() <= max) return name;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}


// Whether a failed write or reservation ran out of room (or quota) rather
// than into a limit that an in-place write would meet as well.
bool IsOutOfRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// The folders tried, in order, for the in-place way's scratch copies.
std::vector<std::string> ScratchFolders() {
  {
    const std::lock_guard<std::mutex> lock(g_scratchMutex);
    if (!g_scratchFolder.empty()) return {g_scratchFolder};
  }
  std::vector<std::string> folders;
  const char* named = std::getenv("TMPDIR");
  if (named && named[0] == '/') folders.emplace_back(named);
  folders.emplace_back("/tmp");
  return folders;
}

// A file with no name in the scratch folder, open for reading and writing:
// it is gone the moment its descriptor is closed, however the process ends.
// A file system without unnamed files gets a named one, removed at once.
// With a device, only a scratch folder on that disk will do (a file there
// can share blocks with the files of that disk).
int OpenScratchFile(std::optional<dev_t> device = std::nullopt) {
  for (const std::string& folder : ScratchFolders()) {
    struct stat st {};
    if (device && (::stat(folder.c_str(), &st) != 0 || st.st_dev != *device)) continue;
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

// Reads up to want bytes of fd at offset at; fewer only at its end.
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

// Which blocks CopyBytes writes: all, or only those that differ from what
// the destination holds.
enum class Blocks { All, Changed };

// Copies the first length bytes of from to the start of to. With
// Blocks::Changed (putting old content back) blocks that already hold
// their bytes are not written: old content that a failed write never
// reached stays as it is, which a disk without room for any write (a full
// one that writes every changed block anew) still allows.
bool CopyBytes(int from, int to, off_t length, Blocks blocks = Blocks::All) {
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

// The names of the extended attributes of path, each ended by a null
// byte; false when they cannot be listed.
bool AttributeNames(const std::string& path, std::vector<char>& names) {
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
      // A file system without attributes has none to lose.
      names.clear();
      return errno == ENOTSUP;
    }
    names.resize(static_cast<std::size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::listxattr(path.c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: list again
  }
}

bool AttributeValue(const std::string& path, const char* name, std::vector<char>& value) {
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n >= 0) {
      value.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

bool IsUniqueChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// kUniqueChars random letters and digits.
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

// How long an in-place save waits for another one writing the same file,
// and how often it looks.
constexpr std::chrono::seconds kLockWait{3};
constexpr std::chrono::milliseconds kLockPoll{20};
// What a kept copy of the old content has between the target's name and its
// unique characters. The clean-up of leftover temporaries never matches it.
constexpr const char* kKeptInfix = ".zanthorp-kept.";

// Whether the file system fs describes writes every changed block anew
// (btrfs, ZFS, bcachefs, nilfs2): overwriting a file there needs as much
// free room as writing a new one, whatever is reserved.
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

// A hidden name for a kept copy of the old content of a file called name,
// not yet used in the folder dir: made by make (a link or a new file),
// which fails with EEXIST on a clash and is then tried with other
// characters. The clean-up of leftover temporaries never matches it.
bool MakeKeptName(int dir, const std::string& name, const std::function<bool(const std::string&)>& make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (make("." + ShortenedName(name, kMaxNameBytesKept) + kKeptInfix + UniqueChars())) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Whether name has the form of this program's temporaries (of any target).
bool IsTemporaryName(const std::string& name) {
  const std::size_t marker = std::strlen(kTemporaryMarker);
  if (name.size() < 2 + marker + kUniqueChars || name[0] != '.') return false;
  const std::size_t kept = name.size() - 1 - marker - kUniqueChars;
  return kept <= kMaxNameBytesKept && name.compare(1 + kept, marker, kTemporaryMarker) == 0 &&
         std::all_of(name.end() - static_cast<long>(kUniqueChars), name.end(), IsUniqueChar);
}

// Gives the file open as fd, which has no name, the name path (relative to
// the folder open as dir, or AT_FDCWD); fails where path exists.
bool LinkDescriptor(int fd, int dir, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), dir, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // Without /proc the descriptor itself is linked, which the kernel allows
  // some processes only.
  return ::linkat(fd, "", dir, path.c_str(), AT_EMPTY_PATH) == 0;
}

// A file with no name in the folder open as dir, for reading and writing;
// where the disk has no such files, a named one of the temporaries' form
// ("." + name + the marker + unique characters), removed at once. -1 where
// the folder refuses a new file.
int OpenUnnamedIn(int dir, const std::string& name) {
  int fd = ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = "." + ShortenedName(name, kMaxNameBytesKept) + kTemporaryMarker + UniqueChars();
    fd = ::openat(dir, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlinkat(dir, path.c_str(), 0);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Makes the file open as to hold exactly what from holds by sharing its
// blocks (a clone), which needs no room for the content itself. The whole
// file is cloned into an emptied one, so no block boundary of either
// matters. False with errno where the disk cannot share blocks between
// these two files or ran out of room for its bookkeeping; to is then left
// empty or partly cloned.
bool CloneWhole(int from, int to) {
  if (::ftruncate(to, 0) != 0) return false;
  int r = 0;
  do {
    r = ::ioctl(to, FICLONE, from);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

// Whether a refused clone says the disk (or this pair of files) cannot
// share blocks at all, rather than that it ran out of room.
bool CannotClone(int error) {
  return error == EOPNOTSUPP || error == ENOTTY || error == EXDEV || error == EINVAL || error == ENOSYS ||
         error == EPERM || error == ETXTBSY;
}

// Lets the user uid read the file open as fd through an access-list entry
// of its own: the owner may read and write it, that user read it, and no
// one else anything. False where the disk keeps no access lists.
bool LetUserRead(int fd, uid_t uid) {
  constexpr std::uint32_t kVersion = 2, kUndefined = 0xFFFFFFFFu;
  constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  std::string list;
  const auto put = [&list](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) list.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto entry = [&put](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  };
  put(kVersion, 4);
  entry(kUserObj, 6, kUndefined);
  entry(kUser, 4, static_cast<std::uint32_t>(uid));
  entry(kGroupObj, 0, kUndefined);
  entry(kMask, 4, kUndefined);
  entry(kOther, 0, kUndefined);
  return ::fsetxattr(fd, kAccessListAttribute, list.data(), list.size(), 0) == 0;
}

std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// The access the kernel gives a file made with mode 0666 in a folder whose
// default access list is list (in the form the kernel stores it): every
// entry masked as the kernel masks it, the permission bits that leaves, and
// the file's own access list, "" where the bits say all of it. False for a
// list that is not well formed.
bool AccessFromDefaultList(std::vector<char> list, mode_t& mode, std::string& accessList) {
  constexpr std::size_t kHeaderBytes = 4, kEntryBytes = 8;
  constexpr std::uint32_t kVersion = 2;
  constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10,
                          kOther = 0x20;
  if (list.size() < kHeaderBytes || (list.size() - kHeaderBytes) % kEntryBytes != 0) return false;
  if (Little(list, 0, 4) != kVersion) return false;
  const auto setPermissions = [&list](std::size_t entry, std::uint32_t permissions) {
    list[entry + 2] = static_cast<char>(permissions & 0xFF);
    list[entry + 3] = static_cast<char>((permissions >> 8) & 0xFF);
  };
  mode_t bits = 0666;
  std::size_t groupObj = 0, mask = 0;  // 0: none (the header is there)
  bool userObj = false, other = false, extended = false;
  for (std::size_t at = kHeaderBytes; at < list.size(); at += kEntryBytes) {
    std::uint32_t permissions = Little(list, at + 2, 2);
    switch (Little(list, at, 2)) {
      case kUserObj:
        permissions &= (bits >> 6) | ~static_cast<std::uint32_t>(S_IRWXO);
        bits &= static_cast<mode_t>((permissions << 6) | ~static_cast<std::uint32_t>(S_IRWXU));
        setPermissions(at, permissions);
        userObj = true;
        break;
      case kUser:
      case kGroup:
        extended = true;
        break;
      case kGroupObj:
        groupObj = at;
        break;
      case kMask:
        mask = at;
        extended = true;
        break;
      case kOther:
        permissions &= bits | ~static_cast<std::uint32_t>(S_IRWXO);
        bits &= static_cast<mode_t>(permissions | ~static_cast<std::uint32_t>(S_IRWXO));
        setPermissions(at, permissions);
        other = true;
        break;
      default:
        return false;
    }
  }
  // The group bits show the mask where there is one, else the owning
  // group's entry.
  const std::size_t group = mask != 0 ? mask : groupObj;
  if (!userObj || !other || group == 0) return false;
  const std::uint32_t permissions = Little(list, group + 2, 2) & ((bits >> 3) | ~static_cast<std::uint32_t>(S_IRWXO));
  bits &= static_cast<mode_t>((permissions << 3) | ~static_cast<std::uint32_t>(S_IRWXG));
  setPermissions(group, permissions);
  mode = bits & 0777;
  accessList = extended ? std::string(list.begin(), list.end()) : std::string();
  return true;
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

void FileReplacement::SetScratchFolder(const std::string& folder) {
  const std::lock_guard<std::mutex> lock(g_scratchMutex);
  g_scratchFolder = folder;
}

long FileReplacement::SyncCount() { return g_syncs.load(); }

long FileReplacement::ListingCount() { return g_listings.load(); }

const std::string& FileReplacement::KeptCopy() { return g_keptCopy; }

std::string FileReplacement::TakeKeptCopy() { return std::exchange(g_keptCopy, std::string()); }

FileReplacement::FileReplacement(const std::string& target, Flush flush, Way way) : flush_(flush) {
  g_keptCopy.clear();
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

std::string FileReplacement::TemporaryName() const {
  return (folder_ == "/" ? std::string() : folder_) + "/." + ShortenedName(name_, kMaxNameBytesKept) +
         kTemporaryMarker + UniqueChars();
}

bool FileReplacement::NewFileAccess() {
  // What the kernel would have given the named file made with mode 0666; it
  // is made narrower, so that nobody reads it half-written, and gets this
  // at Commit.
  std::vector<char> list;
  if (AttributeValue(folder_, kDefaultListAttribute, list)) return AccessFromDefaultList(list, mode_, accessList_);
  if (errno != ENODATA && errno != ENOTSUP) return false;
  mode_ = 0666 & ~CurrentUmask();
  return true;
}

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

bool FileReplacement::Sync(int fd) {
  if (flush_ == Flush::Skip) return true;
  ++g_syncs;
  return ::fsync(fd) == 0 || errno == EINVAL;
}

bool FileReplacement::CarryAttributes() {
  std::vector<char> names;
  if (!AttributeNames(resolved_, names)) return false;
  bool listed = false;
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (std::strcmp(name, kAccessListAttribute) == 0) listed = true;
    if (!AttributeValue(resolved_, name, value)) return false;
    if (::fsetxattr(fd_, name, value.data(), value.size(), 0) != 0) return false;
  }
  // A list the new file took from the folder's default list was not the
  // old file's.
  if (!listed && ::fremovexattr(fd_, kAccessListAttribute) != 0 && errno != ENODATA && errno != ENOTSUP)
    return false;
  return true;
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
  const int old = ok ? OpenScratchFile() : -1;
  // The old content is kept before anything is written; then the room is
  // checked before it is reserved, so that a disk that cannot take the new
  // content refuses before the file changes at all.
  ok = ok && old >= 0 && CopyBytes(target, old, oldLength) && HasRoomFor(target, st, length);
  if (ok && !Reserve(target, oldLength, length)) {
    ::futimens(target, oldTimes);
    ok = false;
  } else if (ok) {
    ok = CopyBytes(source, target, length) && CutTo(target, length) && Sync(target);
    // Where even the old content cannot be put back whole, the scratch
    // copy is kept under a name of its own.
    if (!ok) {
      if (CopyBytes(old, target, oldLength, Blocks::Changed) && CutTo(target, oldLength) && Sync(target))
        ::futimens(target, oldTimes);
      else
        KeepOldContent(old, oldLength);
    }
  }
  if (old >= 0) ::close(old);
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
  int old = -1;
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
    if (ok) old = OpenUnnamedIn(dir, name_);
    if (ok && old < 0 && ready) old = OpenScratchFile(on.st_dev);
    ok = ok && old >= 0;
    if (ok && !CloneWhole(target, old)) {
      ok = false;
      // A disk that cannot share blocks between these files gets the
      // checked overwrite, once the copy's room is free again.
      decided = !CannotClone(errno);
      if (!decided) {
        closeStaged();
        ::syncfs(target);
        ::close(old);
        ::close(dir);
        return false;
      }
    }
    if (ok) {
      ok = CloneWhole(staged, target) && Sync(target);
      if (!ok) {
        if (CloneWhole(old, target) && Sync(target))
          ::futimens(target, oldTimes);
        else
          KeepOldContent(old, oldLength);
      }
    }
  }
  if (old >= 0) ::close(old);
  closeStaged();
  if (dir >= 0) ::close(dir);
  return ok;
}

bool FileReplacement::KeepOldContent(int old, off_t length) {
  // On disk before it takes a name where the disk allows; a copy that
  // cannot be flushed is still better kept than lost.
  Sync(old);
  ShareWithOwner(old);
  std::vector<std::string> folders{folder_};
  for (const std::string& folder : ScratchFolders()) folders.push_back(folder);
  // Beside the target first, where the user looks and which is not
  // emptied at restart, else in the scratch folder. The copy is linked
  // where its disk allows, else written out again.
  for (const std::string& folder : folders) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) continue;
    std::string keptName;
    bool kept = false;
    for (const bool link : {true, false}) {
      kept = MakeKeptName(dir, name_, [&](const std::string& name) {
        keptName = name;
        if (link) return LinkDescriptor(old, dir, name);
        const int copy = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy < 0) return false;
        ShareWithOwner(copy);
        const bool written = CopyBytes(old, copy, length) && Sync(copy);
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
      return true;
    }
  }
  return false;
}

void FileReplacement::ShareWithOwner(int fd) const {
  // Made by the saver with only the saver's access: where the picture is
  // someone else's, its owner is given the copy (where this process may),
  // else an access-list entry to read it. No one else gets any access, so
  // no one reads the picture's content through the copy who could not read
  // the picture.
  if (owner_ == ::geteuid()) return;
  if (::fchown(fd, owner_, static_cast<gid_t>(-1)) == 0) return;
  LetUserRead(fd, owner_);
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
