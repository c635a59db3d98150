// The memory budget of a load. A file declares its size in a few bytes, so a
// decoder checks the declared size against what the machine can hold before
// it allocates anything for the picture: an open keeps the picture in four
// layers (the image, the cut image's pixels and piece, the scratch image)
// and holds the decoded bitmap beside them while it copies, five blocks of
// the layer's size in all. The memory the process can use is the smallest
// of the physical memory, the control group's limit and the process's
// address-space, data and resident-set limits (the last is not enforced by
// the kernel but is the user's word on how much the process may hold).
//
// Header-only: the kit module's decoders and the tests share it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "imagekit/PackedBitmap.h"

namespace imagekit {

// Blocks of the layer's size an open holds at its peak.
constexpr unsigned long long kLayersPerOpen = 5;

namespace budget_detail {

constexpr unsigned long long kUnlimited = ~0ULL;

// The first number in a small text file, or kUnlimited ("max", missing).
inline unsigned long long ReadNumber(const char* path) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return kUnlimited;
  unsigned long long value = 0;
  const int n = std::fscanf(f, "%llu", &value);
  std::fclose(f);
  return n == 1 ? value : kUnlimited;
}

// What is left under a soft limit once `used` bytes are taken.
inline unsigned long long LeftUnder(int resource, unsigned long long used) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  const unsigned long long cap = limit.rlim_cur;
  return cap > used ? cap - used : 0;
}

}  // namespace budget_detail

// Bytes of memory this process can still use for pictures.
inline unsigned long long UsableMemoryBytes() {
  using namespace budget_detail;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  unsigned long long usable = pages > 0 && pageSize > 0
                                  ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)
                                  : kUnlimited;
  usable = std::min(usable, ReadNumber("/sys/fs/cgroup/memory.max"));

  // Address space, data segment and resident set in use now, in pages.
  unsigned long long vmPages = 0, residentPages = 0, textPages = 0, libPages = 0, dataPages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long long shared = 0;
    if (std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &vmPages, &residentPages, &shared, &textPages,
                    &libPages, &dataPages) != 6)
      vmPages = residentPages = dataPages = 0;
    std::fclose(f);
  }
  const unsigned long long page = pageSize > 0 ? static_cast<unsigned long long>(pageSize) : 4096;
  usable = std::min(usable, LeftUnder(RLIMIT_AS, vmPages * page));
  usable = std::min(usable, LeftUnder(RLIMIT_DATA, dataPages * page));
  usable = std::min(usable, LeftUnder(RLIMIT_RSS, residentPages * page));
  return usable;
}

// True when an open of a width x height picture fits in `usable` bytes and
// the packed bitmap can describe it.
inline bool PictureFitsBudget(long long width, long long height, unsigned long long usable) {
  if (!packed::SizeFits(width, height)) return false;
  const unsigned long long layer = static_cast<unsigned long long>(packed::Stride24(width) * height);
  return layer <= usable / kLayersPerOpen;
}

inline bool PictureFitsBudget(long long width, long long height) {
  return PictureFitsBudget(width, height, UsableMemoryBytes());
}

}  // namespace imagekit
