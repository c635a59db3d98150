/*
 * Backs the process-wide profile with an in-memory map keyed by (section, key) unless SetProfile
 * installs another. Every free helper reads through profile(), so installing or clearing one
 * changes all later reads. RecentFileList keeps its paths in memory and meets the profile only in
 * ReadList and WriteList. Its keys are the entry format followed by a 1-based slot number.
 */
#include "platform/ui/Profile.h"

#include <algorithm>

#include "platform/core/Numbers.h"

namespace ui {
namespace {

MemoryProfile g_memory;
Profile* g_profile = nullptr;

}  // namespace

int MemoryProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  auto it = values.find({section, key});
  if (it == values.end()) return defaultValue;
  int v = 0;
  // A stored string that ParseDecimalInt rejects gives the default, just as a missing key does.
  return ParseDecimalInt(it->second, v) ? v : defaultValue;
}

std::string MemoryProfile::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
  auto it = values.find({section, key});
  return it == values.end() ? defaultValue : it->second;
}

bool MemoryProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  values[{section, key}] = std::to_string(value);
  return true;
}

bool MemoryProfile::WriteString(const std::string& section, const std::string& key,
                                const std::string& value) {
  values[{section, key}] = value;
  return true;
}

void MemoryProfile::Remove(const std::string& section, const std::string& key) {
  values.erase({section, key});
}

// Not owned: an installed profile must outlive its use, and SetProfile(nullptr) returns reads to
// the built-in memory profile.
Profile& profile() { return g_profile ? *g_profile : g_memory; }
void SetProfile(Profile* p) { g_profile = p; }
Profile* InstalledProfile() { return g_profile; }

int GetProfileIntInRange(const std::string& section, const std::string& key, int defaultValue, int low,
                         int high) {
  // The default is clamped too. With low 1 and high 50, a stored 70 reads 50, and a default of 0
  // reads 1.
  return std::clamp(profile().GetInt(section, key, defaultValue), low, high);
}

COLORREF GetProfileColour(const std::string& section, const std::string& key, COLORREF defaultValue) {
  return static_cast<COLORREF>(profile().GetInt(section, key, static_cast<int>(defaultValue))) & 0x00FFFFFF;
}

// A size below 1 becomes 1.
RecentFileList::RecentFileList(int size, std::string section, std::string entryFormat)
    : size_(std::max(1, size)), section_(std::move(section)), entryFormat_(std::move(entryFormat)) {}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Dropping an earlier copy first keeps paths unique. With size 4 and [a,b,c,d], adding c gives
  // [c,a,b,d], and adding e gives [e,a,b,c].
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  if (static_cast<int>(entries_.size()) > size_) entries_.resize(size_);
}

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < static_cast<int>(entries_.size())) entries_.erase(entries_.begin() + index);
}

void RecentFileList::ReadList() {
  entries_.clear();
  for (int i = 0; i < size_; ++i) {
    // Empty and repeated slots are skipped, so the entries stay unique and packed to the front
    // even when the file has gaps.
    std::string path = profile().GetString(section_, entryFormat_ + std::to_string(i + 1), "");
    if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end()) {
      entries_.push_back(path);
    }
  }
}

void RecentFileList::WriteList() {
  for (int i = 0; i < size_; ++i) {
    const std::string key = entryFormat_ + std::to_string(i + 1);
    // Slots past the list's end are removed, so a shortened list leaves no stale keys behind.
    if (i < static_cast<int>(entries_.size())) profile().WriteString(section_, key, entries_[i]);
    else profile().Remove(section_, key);
  }
}

}  // namespace ui
