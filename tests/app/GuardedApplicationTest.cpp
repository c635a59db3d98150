// The last guard of event delivery: an event handler that runs out of memory
// ends in the router's out-of-memory handler instead of ending the program.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "app/GuardedApplication.h"
#include "platform/ui/Commands.h"

TEST(GuardedApplication, MemoryShortageInAnEventEndsInTheHandler) {
  std::vector<bool> calls;
  ui::router().SetOutOfMemoryHandler([&](bool outermost) { calls.push_back(outermost); });
  const auto shortage = [] {
    throw std::bad_alloc();
    return true;
  };
  // Not handled; outermost only for an event with nothing beneath it.
  EXPECT_FALSE(GuardedApplication::Guard(shortage));
  EXPECT_TRUE(GuardedApplication::Guard([&] { return !GuardedApplication::Guard(shortage); }));
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  // Other exceptions, and a shortage without a handler, go on unchanged.
  EXPECT_THROW(GuardedApplication::Guard([]() -> bool { throw std::runtime_error("other"); }), std::runtime_error);
  ui::router().SetOutOfMemoryHandler(nullptr);
  EXPECT_THROW(GuardedApplication::Guard(shortage), std::bad_alloc);
  // The depth came back each time: a later shortage is outermost again.
  ui::router().SetOutOfMemoryHandler([&](bool outermost) { calls.push_back(outermost); });
  GuardedApplication::Guard(shortage);
  ui::router().SetOutOfMemoryHandler(nullptr);
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));
}
