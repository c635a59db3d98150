/*
 * Lists folders with std::filesystem, filtering by the same glob matcher the file dialogs use, and
 * answers disk-space queries from the replaceable function or std::filesystem::space. Errors come
 * back through std::error_code, not exceptions, so a failure ends in a shorter or empty list or in
 * an unknown DiskSpace.
 */
#include "platform/ui/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/ui/Choosers.h"

namespace ui {
namespace {

// A function-local static, so it exists before any caller uses it.
DiskSpaceQuery& replacedQuery() {
  static DiskSpaceQuery query;
  return query;
}

// Sizes above the long long maximum are clamped to it instead of wrapping negative.
long long ToBytes(std::uintmax_t value) {
  constexpr auto kMax = static_cast<std::uintmax_t>(std::numeric_limits<long long>::max());
  return static_cast<long long>(std::min(value, kMax));
}

}  // namespace

std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  // An empty folder means the current directory.
  std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
  if (ec) return names;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    // An error while stepping ends the listing with the names found so far.
    if (ec) break;
    std::string name = it->path().filename().string();
    if (!MatchesPattern(name, pattern)) continue;
    std::error_code kind;
    // The type check follows symbolic links, and an error counts as not a regular file.
    if (it->is_regular_file(kind)) names.push_back(std::move(name));
  }
  // The sort is by byte value, so "B.jpg" comes before "a.jpg".
  std::sort(names.begin(), names.end());
  return names;
}

DiskSpace QueryDiskSpace(const std::string& path) {
  // The replacement's answer is returned unchanged.
  if (replacedQuery()) return replacedQuery()(path);
  std::error_code ec;
  const std::filesystem::space_info info = std::filesystem::space(path, ec);
  DiskSpace space;
  if (ec) return space;
  space.known = true;
  space.available = ToBytes(info.available);
  space.total = ToBytes(info.capacity);
  space.free = ToBytes(info.free);
  return space;
}

void SetDiskSpaceQuery(DiskSpaceQuery query) { replacedQuery() = std::move(query); }

}  // namespace ui
