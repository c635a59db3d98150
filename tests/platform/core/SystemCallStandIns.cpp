#include "tests/platform/core/SystemCallStandIns.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace inject {

std::atomic<int> calls[kKinds];
std::atomic<int> changes{0};
std::atomic<bool> clonesRefusedUntouched{false};
std::atomic<int> pauseAfterWrite{0};
std::atomic<int> pausedSignal{-1};
std::atomic<int> releaseWait{-1};

namespace {

constexpr int kErrors[kKinds] = {ENOSPC, EIO, EIO, ENOSPC};

std::atomic<bool> armed{false};
std::atomic<dev_t> device{0};
std::atomic<ino_t> inode{0};
std::atomic<unsigned> failing[kKinds];
std::atomic<int> killAfterChange{0};

// A folder that refuses something, by device and inode, whatever name or
// descriptor reaches it; none while it is off.
struct RefusingFolder {
  std::atomic<bool> on{false};
  std::atomic<dev_t> device{0};
  std::atomic<ino_t> inode{0};

  bool Set(const std::string& folder) {
    on = false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    device = st.st_dev;
    inode = st.st_ino;
    on = true;
    return true;
  }
  // Whether folder (relative to dir) is it; errno is then set to error, as
  // the disk that refuses sets it, else left as it was.
  bool Refuses(int dir, const char* folder, int error) const {
    if (!on.load()) return false;
    const int was = errno;
    struct stat st {};
    const bool refused = ::fstatat(dir, folder, &st, 0) == 0 && st.st_dev == device.load() && st.st_ino == inode.load();
    errno = refused ? error : was;
    return refused;
  }
};

// The folder without unnamed files, and the one without room for a name.
RefusingFolder withoutUnnamedFiles;
RefusingFolder withoutRoomForNames;

}  // namespace

void Arm(const std::string& path, unsigned writes, unsigned flushes, unsigned cuts, unsigned clones) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
  device = st.st_dev;
  inode = st.st_ino;
  failing[kWrite] = writes;
  failing[kFlush] = flushes;
  failing[kCut] = cuts;
  failing[kClone] = clones;
  for (auto& n : calls) n = 0;
  changes = 0;
  armed = true;
}

void Disarm() {
  armed = false;
  clonesRefusedUntouched = false;
  pauseAfterWrite = 0;
  killAfterChange = 0;
  withoutUnnamedFiles.on = false;
  withoutRoomForNames.on = false;
}

void KillAfterChange(int change) { killAfterChange = change; }

bool RefuseUnnamedFilesIn(const std::string& folder) {
  withoutUnnamedFiles.on = false;
  return folder.empty() || withoutUnnamedFiles.Set(folder);
}

bool RefuseNamesIn(const std::string& folder) { return withoutRoomForNames.Set(folder); }

namespace {

// Whether fd is the armed file. Leaves errno as it was, so that a stand-in
// answers with the real call's error.
bool IsArmed(int fd) {
  if (!armed.load()) return false;
  const int error = errno;
  struct stat st {};
  const bool same = ::fstat(fd, &st) == 0 && st.st_dev == device.load() && st.st_ino == inode.load();
  errno = error;
  return same;
}

// The number of this call among the calls of its kind on the armed file;
// 0 when the stand-ins are not armed or fd is another file.
int Count(Kind kind, int fd) { return IsArmed(fd) ? calls[kind].fetch_add(1) + 1 : 0; }

bool Fails(Kind kind, int call) {
  if (call < 1 || call > 32 || ((failing[kind].load() >> (call - 1)) & 1u) == 0) return false;
  errno = kErrors[kind];
  return true;
}

void PauseAfter(int call) {
  if (call == 0 || call != pauseAfterWrite.load()) return;
  const int error = errno;
  const char byte = 'p';
  if (::write(pausedSignal.load(), &byte, 1) == 1) {
    pollfd release{releaseWait.load(), POLLIN, 0};
    ::poll(&release, 1, 300);
  }
  errno = error;
}

// Counts a call the kernel has just answered that may have changed fd, and
// ends the process there when that is the change a test asked for.
void Changed(int fd) {
  if (!IsArmed(fd)) return;
  const int change = changes.fetch_add(1) + 1;
  if (change != killAfterChange.load()) return;
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

// Whether opening path (relative to dir) with flags asks for a file without
// a name in the folder that refuses them; errno is then set as such a disk
// sets it.
bool RefusesUnnamedFile(int dir, const char* path, int flags) {
  return (flags & O_TMPFILE) == O_TMPFILE && withoutUnnamedFiles.Refuses(dir, path, EOPNOTSUPP);
}

// Whether a new name path (relative to dir) would go into the folder that
// has no room for one; errno is then set as such a disk sets it.
bool RefusesName(int dir, const char* path) {
  const std::string name = path;
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  return withoutRoomForNames.Refuses(dir, folder.c_str(), ENOSPC);
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode argument of an open call, which is there only where the flags
// create a file.
bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace
}  // namespace inject

extern "C" {

ssize_t pwrite(int fd, const void* data, size_t bytes, off_t at) {
  static const auto real = inject::Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const int call = inject::Count(inject::kWrite, fd);
  if (inject::Fails(inject::kWrite, call)) return -1;
  const ssize_t n = real(fd, data, bytes, at);
  inject::Changed(fd);
  inject::PauseAfter(call);
  return n;
}

// Counted as a change only: the writer writes the target with pwrite, and
// a write through the file position changes it just the same.
ssize_t write(int fd, const void* data, size_t bytes) {
  static const auto real = inject::Real<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t n = real(fd, data, bytes);
  inject::Changed(fd);
  return n;
}

ssize_t copy_file_range(int from, off64_t* fromAt, int to, off64_t* toAt, size_t bytes, unsigned flags) {
  static const auto real =
      inject::Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>("copy_file_range");
  const ssize_t n = real(from, fromAt, to, toAt, bytes, flags);
  inject::Changed(to);
  return n;
}

int fsync(int fd) {
  static const auto real = inject::Real<int (*)(int)>("fsync");
  return inject::Fails(inject::kFlush, inject::Count(inject::kFlush, fd)) ? -1 : real(fd);
}

int fdatasync(int fd) {
  static const auto real = inject::Real<int (*)(int)>("fdatasync");
  return inject::Fails(inject::kFlush, inject::Count(inject::kFlush, fd)) ? -1 : real(fd);
}

int ftruncate(int fd, off_t length) {
  static const auto real = inject::Real<int (*)(int, off_t)>("ftruncate");
  if (inject::Fails(inject::kCut, inject::Count(inject::kCut, fd))) return -1;
  const int r = real(fd, length);
  inject::Changed(fd);
  return r;
}

int fallocate(int fd, int mode, off_t at, off_t bytes) {
  static const auto real = inject::Real<int (*)(int, int, off_t, off_t)>("fallocate");
  const int r = real(fd, mode, at, bytes);
  inject::Changed(fd);
  return r;
}

// posix_fallocate answers an error number rather than setting errno.
int posix_fallocate(int fd, off_t at, off_t bytes) {
  static const auto real = inject::Real<int (*)(int, off_t, off_t)>("posix_fallocate");
  const int r = real(fd, at, bytes);
  inject::Changed(fd);
  return r;
}

int futimens(int fd, const struct timespec times[2]) {
  static const auto real = inject::Real<int (*)(int, const struct timespec*)>("futimens");
  const int r = real(fd, times);
  inject::Changed(fd);
  return r;
}

// A clone changes the file it goes into, the descriptor the call is made
// on. One made to fail is made all the same and then reported refused, as
// a disk that runs out of room part-way through a clone leaves the file:
// changed, so that only putting the old content back restores it. With
// clonesRefusedUntouched it is refused before the kernel sees it instead.
int ioctl(int fd, unsigned long request, ...) {
  static const auto real = inject::Real<int (*)(int, unsigned long, void*)>("ioctl");
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  const bool clone = request == FICLONE || request == FICLONERANGE;
  const int call = clone ? inject::Count(inject::kClone, fd) : 0;
  if (inject::clonesRefusedUntouched && inject::Fails(inject::kClone, call)) return -1;
  const int r = real(fd, request, argument);
  if (clone) inject::Changed(fd);
  if (r == 0 && inject::Fails(inject::kClone, call)) return -1;
  return r;
}

int openat(int dir, const char* path, int flags, ...) {
  static const auto real = inject::Real<int (*)(int, const char*, int, ...)>("openat");
  va_list args;
  va_start(args, flags);
  const int mode = inject::TakesMode(flags) ? va_arg(args, int) : 0;
  va_end(args);
  return inject::RefusesUnnamedFile(dir, path, flags) ? -1 : real(dir, path, flags, mode);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static const auto real = inject::Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  return inject::RefusesName(toDir, to) ? -1 : real(fromDir, from, toDir, to, flags);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real = inject::Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return inject::RefusesName(toDir, to) ? -1 : real(fromDir, from, toDir, to, flags);
}

// Opening by a path is opening it relative to the working folder.
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = inject::TakesMode(flags) ? va_arg(args, int) : 0;
  va_end(args);
  return openat(AT_FDCWD, path, flags, mode);
}

// The 64-bit offset names of these calls are the same calls on a 64-bit
// system, and share their stand-ins.
static_assert(sizeof(off_t) == sizeof(off64_t), "the stand-ins serve 64-bit systems");
ssize_t pwrite64(int, const void*, size_t, off64_t) __attribute__((alias("pwrite")));
int ftruncate64(int, off64_t) __attribute__((alias("ftruncate")));
int fallocate64(int, int, off64_t, off64_t) __attribute__((alias("fallocate")));
int posix_fallocate64(int, off64_t, off64_t) __attribute__((alias("posix_fallocate")));
int open64(const char*, int, ...) __attribute__((alias("open")));
int openat64(int, const char*, int, ...) __attribute__((alias("openat")));

}  // extern "C"
