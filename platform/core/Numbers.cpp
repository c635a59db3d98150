/*
 * Reads whole decimal numbers: ParseWholeNumber trims blanks and tabs, needs a digit right after
 * any sign, and leaves the rest to strtoll; ParseDecimalInt narrows that result to int.
 */
#include "platform/core/Numbers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool ParseWholeNumber(const std::string& text, long long& value) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return false;
  const std::size_t end = text.find_last_not_of(" \t") + 1;
  const std::string body = text.substr(begin, end - begin);
  // strtoll would accept blanks after the sign; the program's parser does not.
  const std::size_t digits = (body[0] == '+' || body[0] == '-') ? 1 : 0;
  if (digits >= body.size() || body[digits] < '0' || body[digits] > '9') return false;
  char* stop = nullptr;
  errno = 0;
  const long long v = std::strtoll(body.c_str(), &stop, 10);
  // Any character strtoll did not take, as in "12a" or "1 2", fails the parse.
  if (*stop != '\0') return false;
  value = v;  // strtoll gives LLONG_MIN or LLONG_MAX beyond its range
  return true;
}

bool ParseDecimalInt(const std::string& text, int& value) {
  long long v = 0;
  // A clamped LLONG_MAX or LLONG_MIN lies outside int, so text too long for long long fails here
  // instead of clamping.
  if (!ParseWholeNumber(text, v) || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int TypedNumber(const std::string& text) { return std::atoi(text.substr(0, 9).c_str()); }
