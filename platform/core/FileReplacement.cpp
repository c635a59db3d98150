#include "platform/core/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Links followed before the chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;
// Bytes of the target's name kept in the temporary file's name, so the
// hidden name with its prefix and suffix stays within a file name's limit.
constexpr std::size_t kMaxNameBytesKept = 200;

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

// Whether folder lies in the system's temporary folder (TMPDIR, else /tmp),
// whose files are not kept across a restart: syncing them to disk would only
// cost time (the program's own scratch files are written there by the
// hundred).
bool InTemporaryFolder(const std::string& folder) {
  const char* named = std::getenv("TMPDIR");
  const std::string temporary = named && named[0] == '/' ? named : "/tmp";
  char* base = ::realpath(temporary.c_str(), nullptr);
  char* here = ::realpath(folder.c_str(), nullptr);
  bool inside = false;
  if (base && here && std::strcmp(base, "/") != 0) {
    const std::size_t n = std::strlen(base);
    inside = std::strncmp(here, base, n) == 0 && (here[n] == '\0' || here[n] == '/');
  }
  std::free(base);
  std::free(here);
  return inside;
}

// Cuts a name to at most max bytes without splitting a UTF-8 sequence.
std::string ShortenedName(const std::string& name, std::size_t max) {
  if (name.size() <= max) return name;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Gives the file the owner and group of the file it replaces; false where
// this process may not (only the administrator may give a file away).
bool GiveOwner(int fd, uid_t owner, gid_t group) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (st.st_uid == owner && st.st_gid == group) return true;
  return ::fchown(fd, owner, group) == 0;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target) {
  if (!Prepare(target)) Abandon();
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Prepare(const std::string& target) {
  if (target.empty()) return false;
  struct stat st {};
  bool exists = false;
  if (!FollowLinks(target, resolved_, st, exists)) return false;
  const std::string name = NameOf(resolved_);
  if (name.empty() || name == "." || name == "..") return false;
  if (exists) {
    // Writing a pipe, device or folder is not replacing a file; a file this
    // process may not write is not replaced behind its protection either.
    if (!S_ISREG(st.st_mode)) return false;
    if (::faccessat(AT_FDCWD, resolved_.c_str(), W_OK, AT_EACCESS) != 0) return false;
    replacing_ = true;
    mode_ = st.st_mode & 0777;
    owner_ = st.st_uid;
    group_ = st.st_gid;
  } else {
    mode_ = 0666 & ~CurrentUmask();
  }
  folder_ = FolderOf(resolved_);
  std::string pattern = (folder_ == "/" ? std::string() : folder_) + "/." +
                        ShortenedName(name, kMaxNameBytesKept) + ".XXXXXX";
  // mkostemp creates the file exclusively with mode 0600.
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temporary_ = pattern;
  return true;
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

bool FileReplacement::Commit(Existing existing) {
  if (fd_ < 0) return false;
  const bool durable = !InTemporaryFolder(folder_);
  bool ok = true;
  if (stream_) {
    ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = (std::fclose(stream_) == 0) && ok;
    stream_ = nullptr;
  }
  if (ok) {
    // The replaced file's owner and permission bits, as far as this process
    // may give them; a file system that keeps neither still gets the data.
    if (replacing_) GiveOwner(fd_, owner_, group_);
    ::fchmod(fd_, static_cast<mode_t>(mode_));
    // On disk before it takes the name: a power cut after the rename must
    // not find a name pointing at blocks that were never written.
    if (durable) ok = ::fsync(fd_) == 0 || errno == EINVAL;
  }
  // Linux releases the descriptor even when close reports an interruption.
  ok = (::close(fd_) == 0 || errno == EINTR) && ok;
  fd_ = -1;
  if (ok) ok = MoveIntoPlace(existing);
  if (!ok) {
    ::unlink(temporary_.c_str());
    return false;
  }
  // The rename itself made durable; a folder that cannot be synced changes
  // nothing about the file now in place.
  const int folder = durable ? ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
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

void FileReplacement::Abandon() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
  }
}
