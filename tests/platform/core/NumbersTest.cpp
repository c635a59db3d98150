/*
 * Checks two parsers of decimal text. ParseDecimalInt takes a whole int with an optional sign and
 * spaces around it, and leaves its output untouched on failure. ParseWholeNumber reads past int's
 * range and holds numbers beyond long long at its limits instead of refusing them.
 */
#include <gtest/gtest.h>

#include "platform/core/Numbers.h"

TEST(ParseDecimalInt, AcceptsWholeNumbersOnly) {
  struct Case { const char* text; bool ok; int value; };
  // -2147483647 - 1 spells the lowest int without a literal that would overflow, while 2147483648,
  // one past the highest, is refused.
  const Case cases[] = {
      {"0", true, 0},          {"42", true, 42},      {"-7", true, -7},
      {"+5", true, 5},         {"  12 ", true, 12},   {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"", false, 0},          {"   ", false, 0},    {"1.5", false, 0},
      {"12a", false, 0},       {"a12", false, 0},    {"- 3", false, 0},
      {"2147483648", false, 0}, {"1 2", false, 0},   {"+", false, 0},
  };
  for (const Case& c : cases) {
    // -99 marks an untouched output, since no case parses to it.
    int v = -99;
    EXPECT_EQ(ParseDecimalInt(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    else EXPECT_EQ(v, -99) << "unchanged on failure: " << c.text;
  }
}

TEST(ParseWholeNumber, ReadsNumbersBeyondIntAndHoldsThemAtItsRange) {
  struct Case { const char* text; bool ok; long long value; };
  // Twenty nines exceed long long yet succeed, held at its highest or lowest value.
  const Case cases[] = {
      {"2147483648", true, 2147483648LL},   {"-29999999970000", true, -29999999970000LL},
      {" 30000 ", true, 30000},             {"99999999999999999999", true, 9223372036854775807LL},
      {"-99999999999999999999", true, -9223372036854775807LL - 1},
      {"3e4", false, 0},                    {"", false, 0},
  };
  for (const Case& c : cases) {
    long long v = -99;
    EXPECT_EQ(ParseWholeNumber(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
  }
}
