// Sets the shared row pool's thread count for one test and puts it back to
// one thread per hardware thread afterwards, and the counts the parallel
// tests run at: one thread, two, and every hardware thread.
#pragma once

#include <thread>
#include <vector>

#include "model/image/RowPool.h"

namespace testsupport {

class PoolThreads {
 public:
  explicit PoolThreads(int threads) { RowPool::Shared().SetThreads(threads); }
  ~PoolThreads() { RowPool::Shared().SetThreads(0); }
  PoolThreads(const PoolThreads&) = delete;
  PoolThreads& operator=(const PoolThreads&) = delete;
};

inline std::vector<int> PoolSizes() {
  const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> sizes{1, 2};
  if (all > 2) sizes.push_back(all);
  return sizes;
}

}  // namespace testsupport
