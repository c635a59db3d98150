#include "platform/core/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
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
  bool ok = old >= 0 && ::fstat(target, &st) == 0 && S_ISREG(st.st_mode);
  const off_t oldLength = st.st_size;
  // The old content is kept before anything is written, and the new length
  // reserved: a disk that cannot take the new content refuses here.
  ok = ok && CopyBytes(target, old, oldLength);
  if (ok && length > 0 && ::posix_fallocate(target, 0, length) != 0) {
    // A reservation that failed part-way may have lengthened the file.
    ::ftruncate(target, oldLength);
    ok = false;
  } else if (ok) {
    ok = CopyBytes(source, target, length) && ::ftruncate(target, length) == 0 && Sync(target);
    if (!ok) {
      CopyBytes(old, target, oldLength);
      ::ftruncate(target, oldLength);
      Sync(target);
    }
  }
  if (old >= 0) ::close(old);
  ok = ::close(target) == 0 && ok;
  return ok;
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
