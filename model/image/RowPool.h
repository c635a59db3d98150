// The threads that compute the rows of a pass side by side: the calling
// thread and Threads() - 1 workers, started at the first parallel pass and
// kept for the life of the process. A pass hands out its items (rows, bands
// of columns) one at a time from a shared counter, so a slow row never holds
// up the others; it returns when every item is done. Items get a slot number
// (0 for the calling thread, 1 .. Threads() - 1 for the workers), so an
// operation can give each thread its own scratch buffers.
//
// A pass started on a thread that is already computing an item, or while
// another thread's pass runs, computes its items in order on its own thread.
// An exception thrown by an item ends the handing out and is thrown again by
// ForEach once the items under way are done.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

class RowPool {
 public:
  // The process's pool, one thread per hardware thread.
  static RowPool& Shared();

  explicit RowPool(int threads = 0);
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

  // Threads that compute items, the calling thread included (at least 1).
  int Threads() const { return threads_; }
  // Sets the number of threads; 0 or less means one per hardware thread.
  // Not to be called while a pass runs.
  void SetThreads(int threads);

  // Calls work(item, slot) once for each item in first .. end - 1.
  template <class Work>
  void ForEach(int first, int end, Work&& work) {
    using Fn = std::remove_reference_t<Work>;
    Dispatch(first, end, [](void* context, int item, int slot) { (*static_cast<Fn*>(context))(item, slot); },
             const_cast<void*>(static_cast<const void*>(&work)));
  }

  // True on a thread that is computing an item of a pass.
  static bool InsideItem();

 private:
  using Call = void (*)(void* context, int item, int slot);

  void Dispatch(int first, int end, Call call, void* context);
  void Start(int threads);
  void Stop();
  void WorkerLoop(int slot, std::uint32_t seen);
  // Claims and computes items of pass `pass` until none is left.
  void Drain(std::uint32_t pass, int slot);

  int threads_ = 1;
  std::vector<std::thread> workers_;
  std::atomic<bool> running_{false};   // a pass is being handed out
  std::atomic<bool> stopping_{false};  // the workers are asked to end

  // The current pass. The ticket holds the pass number (high half) and the
  // next item counted from first_ (low half), so a worker that wakes late
  // cannot take an item of a later pass for one of an earlier one.
  std::atomic<std::uint32_t> pass_{0};
  std::atomic<std::uint64_t> ticket_{0};
  std::atomic<int> end_{0};   // items in the pass, as the ticket counts them
  std::atomic<int> done_{0};  // items finished
  Call call_ = nullptr;
  void* context_ = nullptr;
  int first_ = 0;
  int count_ = 0;

  std::mutex errorMutex_;
  std::exception_ptr error_;
  std::atomic<bool> failed_{false};
};
