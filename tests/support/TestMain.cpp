// Entry point of the pure test programs: GoogleTest with the process-wide
// host left silent unless a test installs a TestHost.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
