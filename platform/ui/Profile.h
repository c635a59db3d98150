// The application profile: integer and string values under named sections,
// each read with a default. The Qt side (platform/qt/QtProfile.h) keeps them
// in an INI file; without one installed, an in-memory profile answers, so
// pure code and tests can read and write settings freely.
//
//   int d = ui::GetProfileIntInRange("c_limit_distance", "c_limit_distance", 10, 1, 50);
//   ui::WriteProfileString("view", "sFit", "TRUE");
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

namespace ui {

class Profile {
 public:
  virtual ~Profile() = default;
  virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) = 0;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) = 0;
  virtual bool WriteInt(const std::string& section, const std::string& key, int value) = 0;
  virtual bool WriteString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  // Removes one value.
  virtual void Remove(const std::string& section, const std::string& key) = 0;
};

// Values kept in memory only; strings that hold a decimal integer read back
// as that integer, as they do from the file.
class MemoryProfile : public Profile {
 public:
  int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) override;
  bool WriteInt(const std::string& section, const std::string& key, int value) override;
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& key) override;

  std::map<std::pair<std::string, std::string>, std::string> values;
};

// The process-wide profile: the installed one or a built-in memory profile.
Profile& profile();
void SetProfile(Profile* p);
// The installed profile, or nullptr when the built-in memory one answers.
Profile* InstalledProfile();

inline int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
  return profile().GetInt(section, key, defaultValue);
}
inline std::string GetProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue = std::string()) {
  return profile().GetString(section, key, defaultValue);
}

// The settings file may have been edited by hand or damaged, so every value
// is held inside the range of the control or rule that uses it when it is
// read. A whole number beyond either end of [low, high] reads as that end; a
// missing value, or one that is no whole number inside int, as the default.
int GetProfileIntInRange(const std::string& section, const std::string& key, int defaultValue, int low,
                         int high);
// A colour, 0x00BBGGRR: the byte above the three colour bytes is dropped,
// so -1 reads as white and no stray bits reach a colour chooser or an effect.
COLORREF GetProfileColour(const std::string& section, const std::string& key, COLORREF defaultValue);
inline bool WriteProfileInt(const std::string& section, const std::string& key, int value) {
  return profile().WriteInt(section, key, value);
}
inline bool WriteProfileString(const std::string& section, const std::string& key,
                               const std::string& value) {
  return profile().WriteString(section, key, value);
}

// The recent-file list: newest first, at most `size` entries, kept in the
// profile section "Recent File List" as "File1".."FileN". Adding a file that
// is already listed moves it to the top.
class RecentFileList {
 public:
  explicit RecentFileList(int size = 4, std::string section = "Recent File List",
                          std::string entryFormat = "File");
  void Add(const std::string& path);
  void Remove(int index);
  const std::vector<std::string>& Entries() const { return entries_; }
  int Size() const { return size_; }
  void ReadList();   // from the profile
  void WriteList();  // to the profile (empty slots are removed)

 private:
  int size_;
  std::string section_;
  std::string entryFormat_;
  std::vector<std::string> entries_;
};

}  // namespace ui
