#include "platform/ui/MemoryReserve.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ui::memory_reserve {

namespace {

// Allocated with malloc, not new, so that taking it never calls the handler.
std::atomic<void*> gReserve{nullptr};
std::atomic<bool> gSpent{false};

void GiveBackOrThrow() {
  if (!Release()) throw std::bad_alloc();
  gSpent.store(true, std::memory_order_release);
}

}  // namespace

void InstallHandler() { std::set_new_handler(GiveBackOrThrow); }

bool Take() {
  gSpent.store(false, std::memory_order_release);
  if (!gReserve.load(std::memory_order_acquire)) {
    void* block = std::malloc(kReserveBytes);
    if (!block) return false;
    void* none = nullptr;
    if (!gReserve.compare_exchange_strong(none, block, std::memory_order_acq_rel)) std::free(block);
  }
  void* room = std::malloc(kReserveBytes);
  if (!room) {
    Release();
    return false;
  }
  std::free(room);
  return true;
}

bool Spent() { return gSpent.load(std::memory_order_acquire); }

bool Held() { return gReserve.load(std::memory_order_acquire) != nullptr; }

bool Release() {
  void* block = gReserve.exchange(nullptr, std::memory_order_acq_rel);
  if (!block) return false;
  std::free(block);
  return true;
}

}  // namespace ui::memory_reserve
