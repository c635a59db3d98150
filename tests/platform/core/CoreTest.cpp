/*
 * Checks the platform core's helpers against fixed values: the random generator and its state
 * jumps, the byte clamp and row stride, colour packing, rectangles, MulDiv rounding and path
 * splitting. The random tests depend on call order, because crt::srand, crt::rand and
 * crt::SetState share one process-wide state that crt::State reads back, while a crt::Generator
 * keeps a state of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/ByteRule.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Types.h"

// Calling srand(0) again restarts the sequence, so the first draw after it is 38 once more.
TEST(Random, SequenceAfterSeedZeroMatchesTheRunTimeGenerator) {
  crt::srand(0);
  EXPECT_EQ(crt::rand(), 38);
  EXPECT_EQ(crt::rand(), 7719);
  EXPECT_EQ(crt::rand(), 21238);
  crt::srand(0);
  EXPECT_EQ(crt::rand(), 38);
}

TEST(Random, SeedOneAndRange) {
  crt::srand(1);
  EXPECT_EQ(crt::rand(), 41);
  EXPECT_EQ(crt::rand(), 18467);
  for (int i = 0; i < 100000; ++i) {
    const int v = crt::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

// A jump of k draws lands where k single draws land, from any state, and a
// Generator continues the process-wide sequence from the state it is given.
TEST(Random, AdvanceMatchesSingleSteps) {
  // walked tracks the state by hand with the same 32-bit multiply-add step, wrapping modulo 2^32.
  // After k draws, both Advance(seed, k) and State() must equal it.
  for (std::uint32_t seed : {0u, 1u, 0x7FFFu, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    crt::srand(seed);
    std::uint32_t walked = seed;
    for (std::uint64_t k = 0; k <= 5000; ++k) {
      ASSERT_EQ(crt::Advance(seed, k), walked) << "seed " << seed << " after " << k;
      ASSERT_EQ(crt::State(), walked);
      crt::rand();
      walked = walked * 214013u + 2531011u;
    }
  }
  // Jumps compose, and the full period of 2^32 draws returns to the start.
  const std::uint64_t jumps[] = {1, 7, 65536, 123456789, 0xFFFFFFFFull, 1ull << 32, (1ull << 40) + 3};
  for (std::uint64_t a : jumps)
    for (std::uint64_t b : jumps)
      EXPECT_EQ(crt::Advance(crt::Advance(12345u, a), b), crt::Advance(12345u, a + b)) << a << " + " << b;
  // A jump of 2^32 draws is the full period and lands back on the start; a jump of half that does
  // not.
  EXPECT_EQ(crt::Advance(99u, 1ull << 32), 99u);
  EXPECT_NE(crt::Advance(99u, 1ull << 31), 99u);

  crt::srand(0);
  for (int i = 0; i < 777; ++i) crt::rand();
  // After 777 draws the shared state equals Advance(0, 777), so a Generator built from that state
  // must give the same next 1000 draws.
  crt::Generator own(crt::Advance(0, 777));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(own(), crt::rand()) << "draw " << i;
  EXPECT_EQ(own.State(), crt::State());
  // Setting the state to the one after two draws makes the next draw the third after srand(0),
  // which is 21238.
  crt::SetState(crt::Advance(0, 2));
  EXPECT_EQ(crt::rand(), 21238);
}

TEST(ByteRule, ClampsAndTruncatesTowardZero) {
  struct Case { double in; int out; };
  const Case cases[] = {{-1000.0, 0}, {-0.5, 0}, {-0.0, 0}, {0.99, 0}, {1.0, 1},
                        {127.9, 127}, {254.999, 254}, {255.0, 255}, {255.5, 255},
                        {256.0, 255}, {1e9, 255}};
  // Values are truncated toward zero and held to 0..255, so 254.999 gives 254 and 255.5 gives 255.
  for (const Case& c : cases) EXPECT_EQ(ByteRule(c.in), c.out) << c.in;
  EXPECT_EQ(ByteRule(-3), 0);
  EXPECT_EQ(ByteRule(300), 255);
  EXPECT_EQ(ByteRule(0.87 * 100), 87);
}

TEST(ByteRule, RowStride) {
  // Three bytes per pixel, rounded up to a multiple of four: 5 pixels take 15 bytes, stored as 16.
  const long long expected[][2] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {640, 1920}, {0, 0}};
  for (const auto& e : expected) EXPECT_EQ(RowStride(e[0]), e[1]) << e[0];
}

TEST(Types, ColourPackingAndRects) {
  EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
  EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
  EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
  EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
  CRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.PtInRect({0, 0}));
  EXPECT_FALSE(r.PtInRect({10, 5}));
  CRect i;
  // Rects that only touch share no area, so the intersection answers false and leaves an empty
  // rect.
  EXPECT_FALSE(i.IntersectRect(r, CRect(10, 0, 20, 10)));
  EXPECT_TRUE(i.IsRectEmpty());
  CRect u;
  u.UnionRect(CRect(), CRect(2, 3, 4, 5));
  EXPECT_EQ(u, CRect(2, 3, 4, 5));
}

TEST(Types, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(191, 6, 4), 287);  // 286.5
  EXPECT_EQ(MulDiv(69, 12, 8), 104);  // 103.5
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(Paths, JoinUsesSlash) {
  // Backslashes in the second part become slashes, and the trailing slash on the first part is not
  // doubled.
  EXPECT_EQ(JoinPath("/a/b", "\\Tukaikata\\Tukaikata.htm"), "/a/b/Tukaikata/Tukaikata.htm");
  EXPECT_EQ(JoinPath("/a/b/", "c"), "/a/b/c");
  EXPECT_EQ(JoinPath("", "c"), "c");
  EXPECT_EQ(FileNamePart("C:\\x\\photo.jpg"), "photo.jpg");
  EXPECT_EQ(ExtensionPart("/x/photo.JPG"), "JPG");
  EXPECT_EQ(ExtensionPart("/x.y/photo"), "");
}
