// What every fuzz target shares: the input as a file (the readers take
// paths), the little-endian fields of file headers, a memory limit that the
// image kit's budget reads, and the check that stops the run on a behaviour
// fault as the sanitizers stop it on a memory fault.
#pragma once

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// Stops the run with a report; libFuzzer saves the input that did it.
inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "behaviour fault: %s\n", what);
  std::abort();
}

// A file in memory whose content is the current input, reached by a path
// as the readers expect.
class InputFile {
 public:
  InputFile() : fd_(memfd_create("fuzz-input", 0)) {
    Check(fd_ >= 0, "memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  void Set(const std::uint8_t* data, std::size_t size) {
    Check(ftruncate(fd_, 0) == 0, "ftruncate");
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      Check(n > 0, "pwrite");
      done += static_cast<std::size_t>(n);
    }
  }
  const char* Path() const { return path_.c_str(); }

 private:
  int fd_;
  std::string path_;
};

// The current input as a file: one file in memory for the whole run,
// rewritten for every input. Answers its path.
inline const char* InputPath(const std::uint8_t* data, std::size_t size) {
  static InputFile* const file = new InputFile();
  file->Set(data, size);
  return file->Path();
}

// The 32-bit little-endian field at p, as a header stores it.
inline std::int32_t Int32(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Caps what the kit admits: its budget reads the resident-set limit, the
// one limit the address sanitizer's reserved shadow memory leaves usable.
inline void LimitMemory(unsigned long long bytes) {
  unsigned long long vm = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%llu %llu", &vm, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const unsigned long long limit = resident * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + bytes;
  const rlimit rss{limit, limit};
  setrlimit(RLIMIT_RSS, &rss);
}

inline std::string KitFolder() { return std::string(ZANTHORP_BUILD_DIR) + "/lib"; }

}  // namespace fuzz
