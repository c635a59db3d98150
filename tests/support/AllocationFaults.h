// Allocation failures on demand, for the tests of memory shortage. A test
// program replaces the global operator new in one of its files with
//
//   #if ZANTHORP_ALLOCATION_FAULTS
//   void* operator new(std::size_t bytes) { return testsupport::AllocateOrFail(bytes); }
//   #endif
//
// and a test sets testsupport::allocationFault to a function that answers
// true for the allocations that are to fail. A failed allocation behaves as
// one the system refused: the new-handler is called, and with none
// std::bad_alloc is thrown. The policy runs inside operator new, so it must
// not allocate.
//
// The address sanitizer brings its own operator new; there the replacement
// is left out and the tests that need it skip.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZANTHORP_ALLOCATION_FAULTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTHORP_ALLOCATION_FAULTS 0
#endif
#endif
#ifndef ZANTHORP_ALLOCATION_FAULTS
#define ZANTHORP_ALLOCATION_FAULTS 1
#endif

namespace testsupport {

using AllocationFault = bool (*)(std::size_t bytes);
inline std::atomic<AllocationFault> allocationFault{nullptr};

inline void* AllocateOrFail(std::size_t bytes) {
  for (;;) {
    const AllocationFault fault = allocationFault.load(std::memory_order_acquire);
    void* block = fault && fault(bytes) ? nullptr : std::malloc(bytes > 0 ? bytes : 1);
    if (block) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// Sets the policy for one scope.
class AllocationFaultScope {
 public:
  explicit AllocationFaultScope(AllocationFault fault) { allocationFault.store(fault, std::memory_order_release); }
  ~AllocationFaultScope() { allocationFault.store(nullptr, std::memory_order_release); }
  AllocationFaultScope(const AllocationFaultScope&) = delete;
  AllocationFaultScope& operator=(const AllocationFaultScope&) = delete;
};

}  // namespace testsupport
