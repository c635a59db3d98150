// The profile in an INI file through QSettings: sections are groups, values
// are integers or UTF-8 strings. The program's file is
// <config>/TessalyWorks/Zanthorp.conf (organisation "TessalyWorks",
// application "Zanthorp"); tests pass a file in a temporary folder. Every
// write is flushed at once, so a crash loses no setting. The profile
// installs itself as ui::profile() for its lifetime.
#pragma once

#include <QSettings>
#include <QString>

#include "platform/ui/Profile.h"

namespace qtui {

class QtProfile : public ui::Profile {
 public:
  explicit QtProfile(const QString& filePath = DefaultPath());
  ~QtProfile() override;
  QtProfile(const QtProfile&) = delete;
  QtProfile& operator=(const QtProfile&) = delete;

  static QString DefaultPath();
  QString FilePath() const { return settings_.fileName(); }

  int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) override;
  bool WriteInt(const std::string& section, const std::string& key, int value) override;
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& key) override;

 private:
  QSettings settings_;
  ui::Profile* previous_ = nullptr;
};

}  // namespace qtui
