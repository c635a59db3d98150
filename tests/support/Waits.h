// How long a test waits for what another process, a window, the screen or a
// timer is to bring about. Tests wait for the condition itself, never for a
// time, so this ceiling only ends a run that has already gone wrong: a slow
// or busy machine costs a test time, never its result.
//
//   EXPECT_TRUE(QTest::qWaitFor([&] { return done(); }, testsupport::kWaitMs));
#pragma once

namespace testsupport {

inline constexpr int kWaitMs = 20000;

}  // namespace testsupport
