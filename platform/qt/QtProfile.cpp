#include "platform/qt/QtProfile.h"

#include <QStandardPaths>

#include "platform/core/Numbers.h"

namespace qtui {
namespace {

QString KeyOf(const std::string& section, const std::string& key) {
  return QString::fromUtf8(section.data(), static_cast<int>(section.size())) + "/" +
         QString::fromUtf8(key.data(), static_cast<int>(key.size()));
}

}  // namespace

QString QtProfile::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/TessalyWorks/Zanthorp.conf";
}

QtProfile::QtProfile(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat), previous_(ui::InstalledProfile()) {
  ui::SetProfile(this);
}

QtProfile::~QtProfile() {
  settings_.sync();
  if (ui::InstalledProfile() == this) ui::SetProfile(previous_);
}

int QtProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  const QVariant v = settings_.value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  int parsed = 0;
  return ParseDecimalInt(v.toString().toStdString(), parsed) ? parsed : defaultValue;
}

std::string QtProfile::GetString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
  const QVariant v = settings_.value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  return v.toString().toUtf8().toStdString();
}

bool QtProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  settings_.setValue(KeyOf(section, key), value);
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

bool QtProfile::WriteString(const std::string& section, const std::string& key,
                            const std::string& value) {
  settings_.setValue(KeyOf(section, key), QString::fromUtf8(value.data(), static_cast<int>(value.size())));
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

void QtProfile::Remove(const std::string& section, const std::string& key) {
  settings_.remove(KeyOf(section, key));
  settings_.sync();
}

}  // namespace qtui
