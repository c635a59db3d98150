// The scratch lists of polygon scan conversion on a thread's first polygon.
// A thread_local object with a destructor registers that destructor with the
// C library on its first use, and the C library ends the process when that
// registration finds no memory: a pool worker's first polygon under a memory
// shortage must instead fail with std::bad_alloc, which the effect reports,
// and register nothing. The registrations are counted by standing in for the
// C library's registration function and passing each call on.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

#include "platform/gdi/CRgn.h"
#include "tests/support/AllocationFaults.h"

#if ZANTHORP_ALLOCATION_FAULTS
void* operator new(std::size_t bytes) { return testsupport::AllocateOrFail(bytes); }
#endif

namespace {

thread_local int tRegistrations = 0;
thread_local bool tShort = false;

}  // namespace

extern "C" int __cxa_thread_atexit_impl(void (*destructor)(void*), void* object, void* dso) {
  ++tRegistrations;
  using Register = int (*)(void (*)(void*), void*, void*);
  static const auto next = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "__cxa_thread_atexit_impl"));
  return next ? next(destructor, object, dso) : 0;
}

TEST(RegionScratchTest, FirstPolygonOnAThreadShortOfMemoryThrowsAndRegistersNoDestructor) {
#if !ZANTHORP_ALLOCATION_FAULTS
  GTEST_SKIP() << "allocations cannot be made to fail under the address sanitizer";
#else
  const CPoint star[] = {{10, 0}, {13, 20}, {0, 7}, {20, 7}, {7, 20}};
  CRgn expected;
  expected.CreatePolygonRgn(star, 5, WINDING);

  bool threw = false;
  bool same = false;
  int registrations = -1;
  std::thread worker([&] {
    {
      testsupport::AllocationFaultScope shortage([](std::size_t) { return tShort; });
      tShort = true;
      CRgn rgn;
      try {
        rgn.CreatePolygonRgn(star, 5, WINDING);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      tShort = false;
    }
    // With memory again, the same thread builds the region as any other.
    CRgn rgn;
    rgn.CreatePolygonRgn(star, 5, WINDING);
    CRgn rect;
    rect.CreateRectRgn(2, 3, 9, 8);
    same = rgn.EqualRgn(&expected) && rect.PixelCount() == 35;
    registrations = tRegistrations;
  });
  worker.join();
  EXPECT_TRUE(threw);
  EXPECT_TRUE(same);
  EXPECT_EQ(registrations, 0);
#endif
}
