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
#include <thread>
#include <vector>

namespace {

// Links followed before the chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;
// Bytes of the target's name kept in the temporary file's name, so the
// hidden name with its prefix and suffix stays within a file name's limit.
constexpr std::size_t kMaxNameBytesKept = 200;
// The characters mkostemp puts in place of XXXXXX.
constexpr std::size_t kUniqueChars = 6;
// What the room probe asks the file system to reserve beyond a failed write.
constexpr off_t kRoomProbeBytes = 64 * 1024;
// The block in which contents are copied between files.
constexpr std::size_t kCopyBlockBytes = 1 << 20;
// The access list's attribute: copying it carries the list.
constexpr const char* kAccessListAttribute = "system.posix_acl_access";

std::mutex g_scratchMutex;
std::string g_scratchFolder;
std::atomic<long> g_syncs{0};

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

// Follows the symbolic links from path to the name they finally lead to.
// exists tells whether something is there (st describes it). False for a
// loop, an unreadable link or a folder that cannot be searched.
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

// Copies the first length bytes of from to the start of to.
bool CopyBytes(int from, int to, off_t length) {
  std::vector<char> block(static_cast<std::size_t>(std::min<off_t>(length, kCopyBlockBytes)));
  off_t at = 0;
  while (at < length) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(length - at, kCopyBlockBytes));
    const ssize_t got = ::pread(from, block.data(), want, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::pwrite(to, block.data() + done, static_cast<std::size_t>(got - done), at + done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += n;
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

// How long an in-place save waits for another one writing the same file,
// and how often it looks.
constexpr std::chrono::seconds kLockWait{3};
constexpr std::chrono::milliseconds kLockPoll{20};
// What a kept copy of the old content has between the target's name and its
// unique characters. The clean-up of leftover temporaries never matches it.
constexpr const char* kKeptInfix = ".zanthorp-kept.";

// Whether the file system of fd writes every changed block to a new place
// (btrfs, ZFS, bcachefs, nilfs2): overwriting a file there needs as much
// free room as writing a new one, whatever is reserved.
bool WritesBlocksAnew(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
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

// Whether the disk of the target, whose state before the save is st, has
// room to overwrite it with length bytes. A disk that writes blocks anew
// needs all of them free: there free room is what counts (its "free for
// the administrator" figure is not a reserve it may use, and on btrfs far
// more than a file can take). Elsewhere the blocks the file does not have
// yet are needed, and new ones for those it shares with a copy, and the
// administrator may use the reserve. A file system that gives no figures
// is not judged here.
bool HasRoomFor(int target, const struct stat& st, off_t length) {
  struct statfs fs {};
  if (::fstatfs(target, &fs) != 0 || fs.f_blocks == 0) return true;
  const unsigned long long unit = static_cast<unsigned long long>(fs.f_frsize > 0 ? fs.f_frsize : fs.f_bsize);
  if (WritesBlocksAnew(target))
    return static_cast<unsigned long long>(fs.f_bavail) * unit >= static_cast<unsigned long long>(length);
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

// Six characters of [A-Za-z0-9], different at each call.
std::string UniqueChars() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned long long> counter{0};
  unsigned char bytes[kUniqueChars];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^ (counter++ << 32) ^
                             static_cast<unsigned long long>(::getpid());
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string out;
  for (const unsigned char b : bytes) out.push_back(kChars[b % (sizeof kChars - 1)]);
  return out;
}

// A hidden name for a kept copy of the old content of a file called name,
// not yet used in the folder dir: made by make (a link or a new file),
// which fails with EEXIST on a clash and is then tried with other
// characters. The clean-up of leftover temporaries never matches it.
bool MakeKeptName(int dir, const std::string& name, const std::function<bool(const std::string&)>& make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (make("." + ShortenedName(name, kMaxNameBytesKept) + kKeptInfix + UniqueChars())) return true;
    if (errno != EEXIST) return false;
  }
  return false;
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

FileReplacement::FileReplacement(const std::string& target, Flush flush, Way way) : flush_(flush) {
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
  if (!exists) {
    mode_ = 0666 & ~CurrentUmask();
    return OpenBeside();
  }
  // Writing a pipe, device or folder is not replacing a file; a file this
  // process may not write is not replaced behind its protection either.
  if (!S_ISREG(st.st_mode)) return false;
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
  }
  inPlace_ = true;
  return OpenScratch();
}

bool FileReplacement::OpenBeside() {
  std::string pattern = (folder_ == "/" ? std::string() : folder_) + "/." +
                        ShortenedName(name_, kMaxNameBytesKept) + ".XXXXXX";
  // mkostemp creates the file exclusively with mode 0600.
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temporary_ = pattern;
  // Held until the file is renamed or removed: a later save's clean-up
  // leaves a temporary file that is still being written alone.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  return true;
}

bool FileReplacement::OpenScratch() {
  temporary_.clear();
  fd_ = OpenScratchFile();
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
  if (ok && !inPlace_) {
    // The permission bits first and the attributes after: an access list
    // sets the group bits from its mask, so the mask is never widened.
    ::fchmod(fd_, mode_);
    if (replacing_ && !CarryAttributes()) inPlace_ = true;
  }
  if (ok && inPlace_) {
    ok = existing == Existing::Replace && WriteInPlace(fd_);
  } else if (ok) {
    // On disk before it takes the name: a power cut after the rename must
    // not find a name pointing at blocks that were never written.
    ok = Sync(fd_);
  }
  if (!ok) ShortOfRoom();
  // Linux releases the descriptor even when close reports an interruption.
  ok = (::close(fd_) == 0 || errno == EINTR) && ok;
  fd_ = -1;
  if (inPlace_) {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (ok) RemoveStaleTemporaries();
    return ok;
  }
  if (ok) ok = MoveIntoPlace(existing);
  if (!ok) {
    ::unlink(temporary_.c_str());
    return false;
  }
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
  if (existing == Existing::Replace) return ::rename(temporary_.c_str(), resolved_.c_str()) == 0;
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
  const int old = OpenScratchFile();
  // Locked before the old content is read, so that it is the content no
  // other save is changing, and until the new content is on disk.
  bool ok = old >= 0 && LockForWriting(target) && ::fstat(target, &st) == 0 && S_ISREG(st.st_mode);
  const off_t oldLength = st.st_size;
  // The old content is kept before anything is written; then the room is
  // checked before it is reserved, so that a disk that cannot take the new
  // content refuses before the file changes at all.
  ok = ok && CopyBytes(target, old, oldLength) && HasRoomFor(target, st, length) &&
       Reserve(target, oldLength, length);
  if (ok) {
    ok = CopyBytes(source, target, length) && CutTo(target, length) && Sync(target);
    // Where even the old content cannot be put back whole, the scratch
    // copy stays as a named file beside the target, or in the scratch
    // folder when the target's folder refuses it.
    if (!ok && !(CopyBytes(old, target, oldLength) && CutTo(target, oldLength) && Sync(target)))
      KeepOldContent(old, oldLength);
  }
  if (old >= 0) ::close(old);
  ok = ::close(target) == 0 && ok;
  return ok;
}

bool FileReplacement::KeepOldContent(int old, off_t length) {
  // On disk before it takes a name where the disk allows; a copy that
  // cannot be flushed is still better kept than lost.
  Sync(old);
  std::vector<std::string> folders{folder_};
  for (const std::string& folder : ScratchFolders()) folders.push_back(folder);
  // The unnamed copy is linked where its disk allows; a copy with a name
  // already removed cannot be, and is written out again.
  const std::string self = "/proc/self/fd/" + std::to_string(old);
  for (const bool link : {true, false}) {
    for (const std::string& folder : folders) {
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir < 0) continue;
      const bool kept = MakeKeptName(dir, name_, [&](const std::string& kept) {
        if (link) return ::linkat(AT_FDCWD, self.c_str(), dir, kept.c_str(), AT_SYMLINK_FOLLOW) == 0;
        const int copy = ::openat(dir, kept.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy < 0) return false;
        const bool written = CopyBytes(old, copy, length) && Sync(copy);
        ::close(copy);
        if (!written) ::unlinkat(dir, kept.c_str(), 0);
        // Any error but a clash ends the tries in this folder.
        if (!written) errno = EIO;
        return written;
      });
      if (kept) Sync(dir);
      ::close(dir);
      if (kept) return true;
    }
  }
  return false;
}

void FileReplacement::RemoveStaleTemporaries() const {
  // Only hidden files of this target's name pattern that belong to this
  // user, were last written before this save began and are not held by a
  // save still running: what killed saves of this file left behind.
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  const int folder = ::dirfd(dir);
  const std::string prefix = "." + ShortenedName(name_, kMaxNameBytesKept) + ".";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kUniqueChars || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(), IsUniqueChar)) continue;
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    struct stat named {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        Earlier(st.st_mtim, started_) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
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
    ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
}
