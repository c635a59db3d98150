#include "model/image/RowPool.h"

#include <algorithm>

namespace {

thread_local bool tInsideItem = false;

// Spins before a thread sleeps on a futex: passes follow each other within
// microseconds while an operation runs, and a sleeping worker takes tens of
// microseconds to wake.
constexpr int kSpins = 2000;

// The item part of the ticket of a pass whose description is being written.
constexpr std::uint64_t kClosed = 0x7FFFFFFF;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min(n, 256u));
}

}  // namespace

RowPool& RowPool::Shared() {
  static RowPool pool;
  return pool;
}

RowPool::RowPool(int threads) : threads_(threads > 0 ? std::min(threads, 256) : HardwareThreads()) {}

RowPool::~RowPool() { Stop(); }

void RowPool::SetThreads(int threads) {
  Stop();
  threads_ = threads > 0 ? std::min(threads, 256) : HardwareThreads();
}

bool RowPool::InsideItem() { return tInsideItem; }

void RowPool::Start(int threads) {
  workers_.reserve(static_cast<std::size_t>(threads - 1));
  // A worker may first run after passes have been published, or after Stop:
  // it starts from the pass number of now, so it sees every later one.
  const std::uint32_t now = pass_.load(std::memory_order_acquire);
  for (int slot = 1; slot < threads; ++slot)
    workers_.emplace_back([this, slot, now] { WorkerLoop(slot, now); });
}

void RowPool::Stop() {
  if (workers_.empty()) return;
  stopping_.store(true, std::memory_order_release);
  pass_.fetch_add(1, std::memory_order_acq_rel);
  pass_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  stopping_.store(false, std::memory_order_release);
}

void RowPool::WorkerLoop(int slot, std::uint32_t seen) {
  for (;;) {
    std::uint32_t pass = pass_.load(std::memory_order_acquire);
    for (int spin = 0; pass == seen && spin < kSpins; ++spin) {
      Pause();
      pass = pass_.load(std::memory_order_acquire);
    }
    while (pass == seen) {
      pass_.wait(seen, std::memory_order_acquire);
      pass = pass_.load(std::memory_order_acquire);
    }
    seen = pass;
    if (stopping_.load(std::memory_order_acquire)) return;
    Drain(pass, slot);
  }
}

void RowPool::Drain(std::uint32_t pass, int slot) {
  for (;;) {
    std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
    for (;;) {
      if (static_cast<std::uint32_t>(ticket >> 32) != pass) return;
      if (static_cast<int>(static_cast<std::uint32_t>(ticket)) >= end_.load(std::memory_order_acquire)) return;
      if (ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                        std::memory_order_acquire))
        break;
    }
    // The pass cannot end before this item is counted, so its description
    // stays as it was published until then.
    const int count = count_;
    const int item = first_ + static_cast<int>(static_cast<std::uint32_t>(ticket));
    if (!failed_.load(std::memory_order_relaxed)) {
      tInsideItem = true;
      try {
        call_(context_, item, slot);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex_);
        if (!error_) error_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
      }
      tInsideItem = false;
    }
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) done_.notify_all();
  }
}

void RowPool::Dispatch(int first, int end, Call call, void* context) {
  if (first >= end) return;
  bool idle = false;
  if (threads_ <= 1 || tInsideItem || !running_.compare_exchange_strong(idle, true)) {
    for (int item = first; item < end; ++item) call(context, item, 0);
    return;
  }
  if (workers_.empty()) Start(threads_);
  // Close the previous pass before its description changes: a worker still
  // holding its ticket then fails to claim anything with the new count.
  const std::uint32_t pass = pass_.load(std::memory_order_relaxed) + 1;
  ticket_.exchange(static_cast<std::uint64_t>(pass) << 32 | kClosed, std::memory_order_acq_rel);
  call_ = call;
  context_ = context;
  first_ = first;
  count_ = end - first;
  error_ = nullptr;
  failed_.store(false, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  end_.store(count_, std::memory_order_release);
  ticket_.store(static_cast<std::uint64_t>(pass) << 32, std::memory_order_release);
  pass_.store(pass, std::memory_order_release);
  pass_.notify_all();

  Drain(pass, 0);
  int done = done_.load(std::memory_order_acquire);
  for (int spin = 0; done != count_ && spin < kSpins; ++spin) {
    Pause();
    done = done_.load(std::memory_order_acquire);
  }
  while (done != count_) {
    done_.wait(done, std::memory_order_acquire);
    done = done_.load(std::memory_order_acquire);
  }
  running_.store(false, std::memory_order_release);
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}
