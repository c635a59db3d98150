/*
 * Checks that the byte-table lookups MapBytes and MapBgr give exactly the bytes of their scalar
 * forms, at many lengths, misaligned starts and in place. Each parameterised test runs twice, once
 * with vector lookups asked for and once with them off. SetUp switches the setting and TearDown
 * puts back the value that SetUp saved. Tables and data come from a fixed-seed generator, so a
 * failing case repeats on every run. The last test checks that the setting reports its earlier
 * state, and that vector lookups turn on only where the CPU supports avx512vbmi and avx512bw.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effects/engine/EngineMath.h"

namespace {

using engine::ByteTable;

// Runs a test body with the vector lookups on or off, restoring the setting.
class ByteTableMapTest : public ::testing::TestWithParam<bool> {
 protected:
  // UseVectorByteMaps returns the setting as it stood before the call. Keeping that value lets
  // TearDown restore it, so one instance's choice does not carry into later tests.
  void SetUp() override { previous_ = engine::UseVectorByteMaps(GetParam()); }
  void TearDown() override { engine::UseVectorByteMaps(previous_); }

  ByteTable RandomTable() {
    ByteTable t{};
    // The cast keeps only the low 8 bits of each 32-bit draw.
    for (auto& v : t) v = static_cast<BYTE>(rng_());
    return t;
  }
  std::vector<BYTE> RandomBytes(size_t n) {
    std::vector<BYTE> v(n);
    for (auto& b : v) b = static_cast<BYTE>(rng_());
    return v;
  }

  // The seed is fixed, so the tables and bytes are the same on every run. The generator is shared
  // by every draw in one test, so successive tables and buffers differ.
  std::mt19937 rng_{20261214};
  bool previous_ = false;
};

// Lengths around every 64-byte boundary up to 200, a few whole rows, each
// from and to misaligned starts; the bytes either side of the output must
// stay as they were.
TEST_P(ByteTableMapTest, MapBytesMatchesScalarAtEveryLengthAndOffset) {
  // Lengths 0 to 200 cover each remainder modulo 64 at least three times. The extra lengths sit
  // either side of 4096, cover several whole rows, and end on an odd length.
  std::vector<long long> counts;
  for (long long n = 0; n <= 200; ++n) counts.push_back(n);
  for (long long n : {4095LL, 4096LL, 12000LL, 100003LL}) counts.push_back(n);
  for (long long count : counts) {
    const ByteTable table = RandomTable();
    // Both offsets stay below 64 and change with count. For count 65, inOffset is 1 and outOffset
    // is (455 + 1) % 64 = 8.
    const int inOffset = static_cast<int>(count % 64);
    const int outOffset = static_cast<int>((count * 7 + 1) % 64);
    // The 128 spare bytes keep an offset of up to 63 plus count inside the buffer.
    const std::vector<BYTE> in = RandomBytes(count + 128);
    // expected starts as a copy of out, and whole buffers are compared. Any write before or after
    // the count output bytes therefore shows up as a mismatch.
    std::vector<BYTE> out = RandomBytes(count + 128), expected = out;
    engine::MapBytesScalar(in.data() + inOffset, expected.data() + outOffset, count, table);
    engine::MapBytes(in.data() + inOffset, out.data() + outOffset, count, table);
    ASSERT_EQ(out, expected) << "count " << count;
  }
}

TEST_P(ByteTableMapTest, MapBytesEveryByteAndInPlace) {
  const ByteTable table = RandomTable();
  std::vector<BYTE> row(256 * 3 + 5);
  // 151 is odd, so any 256 consecutive indices give every byte value once. The 3 * 256 + 5 bytes
  // therefore use each table entry at least three times (i = 0 gives 7, i = 1 gives 158).
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<BYTE>(i * 151 + 7);
  std::vector<BYTE> expected(row.size());
  // expected is built before the call because the call overwrites row.
  for (size_t i = 0; i < row.size(); ++i) expected[i] = table[row[i]];
  // The same pointer is passed as input and output, which checks mapping in place.
  engine::MapBytes(row.data(), row.data(), static_cast<long long>(row.size()), table);
  EXPECT_EQ(row, expected);
}

TEST_P(ByteTableMapTest, MapBgrMatchesScalarForEveryWidthAndOffset) {
  std::vector<int> widths;
  for (int w = 0; w <= 70; ++w) widths.push_back(w);
  for (int w : {1000, 4000, 4001}) widths.push_back(w);
  for (int width : widths) {
    const ByteTable blue = RandomTable(), green = RandomTable(), red = RandomTable();
    // Each pixel takes three bytes, and the row has no padding.
    const size_t bytes = 3 * static_cast<size_t>(width);
    for (int inOffset : {0, 1, 31, 63}) {
      // For width 10 and inOffset 31, outOffset is (155 + 10) % 64 = 37.
      const int outOffset = (inOffset * 5 + width) % 64;
      const std::vector<BYTE> in = RandomBytes(bytes + 128);
      std::vector<BYTE> out = RandomBytes(bytes + 128), expected = out;
      engine::MapBgrScalar(in.data() + inOffset, expected.data() + outOffset, width, blue, green,
                           red);
      engine::MapBgr(in.data() + inOffset, out.data() + outOffset, width, blue, green, red);
      ASSERT_EQ(out, expected) << "width " << width << " offset " << inOffset;
    }
  }
}

TEST_P(ByteTableMapTest, MapBgrInPlaceKeepsChannelsApart) {
  // Three tables that tell the channels apart, over a row long enough to
  // start blocks at each of the three channels.
  const ByteTable blue = engine::MakeByteTable([](int v) { return static_cast<BYTE>(v ^ 0x01); });
  const ByteTable green = engine::MakeByteTable([](int v) { return static_cast<BYTE>(255 - v); });
  const ByteTable red = engine::MakeByteTable([](int v) { return static_cast<BYTE>(v / 2 + 100); });
  // 450 bytes span several 64-byte blocks. Starts at 0, 64 and 128 fall on channels 0, 1 and 2,
  // since 64 mod 3 = 1 and 128 mod 3 = 2.
  const int width = 150;
  std::vector<BYTE> row = RandomBytes(3 * width);
  std::vector<BYTE> expected(row.size());
  for (int x = 0; x < width; ++x) {
    expected[3 * x] = blue[row[3 * x]];
    expected[3 * x + 1] = green[row[3 * x + 1]];
    expected[3 * x + 2] = red[row[3 * x + 2]];
  }
  engine::MapBgr(row.data(), row.data(), width, blue, green, red);
  EXPECT_EQ(row, expected);
}

// The suffixes name the two instances. On a CPU without the needed support, asking for vectors
// leaves them off (see the last test), so both instances run the scalar path.
INSTANTIATE_TEST_SUITE_P(VectorAndScalar, ByteTableMapTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Vector" : "Scalar"; });

TEST(ByteTableMapSetting, TurningVectorsOffIsReportedAndRestorable) {
  // Turning vectors off first means the next call must return false. This shows that the return
  // value is the earlier state.
  const bool initial = engine::UseVectorByteMaps(false);
  EXPECT_FALSE(engine::UseVectorByteMaps(true));
  // Restoring the initial value returns what the request for true left behind. That equals the CPU
  // support check.
  const bool vectorOn = engine::UseVectorByteMaps(initial);
  EXPECT_EQ(vectorOn, __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw"));
}

}  // namespace
