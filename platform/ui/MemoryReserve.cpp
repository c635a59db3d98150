#include "platform/ui/MemoryReserve.h"

#include <sys/mman.h>

#include <atomic>
#include <new>

namespace ui::memory_reserve {

namespace {

// The reserve and the room probed beside it are mapped directly, never
// through the allocator: taking them never calls the handler, and giving
// them back returns the address space to the system at once, whatever the
// allocator would keep.
void* Map() {
  void* block = mmap(nullptr, kReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void Unmap(void* block) { munmap(block, kReserveBytes); }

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
    void* block = Map();
    if (!block) return false;
    void* none = nullptr;
    if (!gReserve.compare_exchange_strong(none, block, std::memory_order_acq_rel)) Unmap(block);
  }
  void* room = Map();
  if (!room) {
    Release();
    return false;
  }
  Unmap(room);
  return true;
}

bool Spent() { return gSpent.load(std::memory_order_acquire); }

bool Held() { return gReserve.load(std::memory_order_acquire) != nullptr; }

bool Release() {
  void* block = gReserve.exchange(nullptr, std::memory_order_acq_rel);
  if (!block) return false;
  Unmap(block);
  return true;
}

}  // namespace ui::memory_reserve
