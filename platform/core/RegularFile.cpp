/*
 * Opens a path for reading only when it is a regular file: OpenRegularFile opens it non-blocking,
 * checks its kind with fstat on that descriptor, then restores blocking mode, and the stream
 * variant wraps that descriptor.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int OpenRegularFile(const char* path) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  // An open interrupted by a signal is retried.
  do {
    fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // close may change errno, so the fstat error is kept for the caller.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFileStream(const char* path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  // On failure no stream owns the descriptor, so it is closed here.
  if (!file) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return file;
}

bool IsRegularFile(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
