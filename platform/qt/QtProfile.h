// The profile in an INI file through QSettings: sections are groups, values
// are integers or UTF-8 strings. The program's file is
// <config>/TessalyWorks/Zanthorp.conf (organisation "TessalyWorks",
// application "Zanthorp"); tests pass a file in a temporary folder. Every
// write is flushed at once, so a crash loses no setting. The profile
// installs itself as ui::profile() for its lifetime.
//
// A file that cannot be parsed (damaged, or edited into a shape the INI
// reader refuses) would be rewritten on the next write from the part that
// could be read, and every write after it reported as failed: it is kept
// aside as "<file>.broken-<yyyyMMdd-hhmmss>" and a fresh file started, and
// the user is told where it went. Something that is no regular file at the
// path (a named pipe, a device, a folder) is never opened: it is kept aside
// the same way, or, when it cannot be moved, the session's settings are
// kept in memory only and the user is told they will not be saved. Through
// a symbolic link it is the file at the end of the link that is kept aside
// and started afresh; the link stays. A file that cannot be written is
// reported once, at the first write that fails.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

#include "platform/ui/Profile.h"

namespace qtui {

class QtProfile : public ui::Profile {
 public:
  explicit QtProfile(const QString& filePath = DefaultPath());
  ~QtProfile() override;
  QtProfile(const QtProfile&) = delete;
  QtProfile& operator=(const QtProfile&) = delete;

  static QString DefaultPath();
  QString FilePath() const { return filePath_; }
  // Where an unparsable file was kept at start; empty when none was.
  QString KeptAsidePath() const { return keptAside_; }

  int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) override;
  bool WriteInt(const std::string& section, const std::string& key, int value) override;
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& key) override;

 private:
  void Open();
  void KeepAsideAndStartAfresh();
  // Flushes the last change; false when it could not be saved.
  bool Flush();
  // Says once that the settings cannot be saved.
  void TellUnsaved();

  QString filePath_;
  std::unique_ptr<QSettings> settings_;
  // Set instead of settings_ when the path cannot be used as a file.
  std::unique_ptr<ui::MemoryProfile> unusable_;
  QString keptAside_;
  bool toldUnsaved_ = false;
  ui::Profile* previous_ = nullptr;
};

}  // namespace qtui
