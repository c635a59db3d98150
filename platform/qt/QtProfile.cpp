#include "platform/qt/QtProfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/core/Numbers.h"
#include "platform/ui/Host.h"

namespace qtui {
namespace {

QString KeyOf(const std::string& section, const std::string& key) {
  return QString::fromUtf8(section.data(), static_cast<int>(section.size())) + "/" +
         QString::fromUtf8(key.data(), static_cast<int>(key.size()));
}

// The message goes through the event loop: writes happen inside paint and
// slider notifications, where a modal box must not open, and at start the
// box then comes over the main window.
void TellLater(const QString& text) {
  const std::string message = text.toUtf8().toStdString();
  auto tell = [message] { ui::host().MessageBox(message, ui::MB_OK | ui::MB_ICONEXCLAMATION); };
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, tell, Qt::QueuedConnection);
  else tell();
}

}  // namespace

QString QtProfile::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/TessalyWorks/Zanthorp.conf";
}

QtProfile::QtProfile(const QString& filePath) : filePath_(filePath), previous_(ui::InstalledProfile()) {
  Open();
  // The reader parses a section when it is first used; all of them are
  // parsed now, so a damaged file is found before anything is written.
  settings_->allKeys();
  if (settings_->status() == QSettings::FormatError) KeepAsideAndStartAfresh();
  ui::SetProfile(this);
}

QtProfile::~QtProfile() {
  settings_->sync();
  if (ui::InstalledProfile() == this) ui::SetProfile(previous_);
}

void QtProfile::Open() { settings_ = std::make_unique<QSettings>(filePath_, QSettings::IniFormat); }

void QtProfile::KeepAsideAndStartAfresh() {
  settings_.reset();
  const QString base = filePath_ + ".broken-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  QString aside = base;
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = base + "-" + QString::number(n);
  if (QFile::rename(filePath_, aside)) {
    keptAside_ = aside;
    TellLater(QString::fromUtf8("設定ファイルを読み込めなかったため、次の名前で残し、新しい設定ファイルで始めます。\n") +
              aside);
  } else {
    // Its folder cannot be written: no setting will be kept.
    TellUnsaved();
  }
  Open();
}

void QtProfile::TellUnsaved() {
  if (toldUnsaved_) return;
  toldUnsaved_ = true;
  TellLater(QString::fromUtf8("設定を保存できません。変更した設定は次回の起動に引き継がれません。\n") + filePath_);
}

bool QtProfile::Flush() {
  settings_->sync();
  switch (settings_->status()) {
    case QSettings::NoError:
      return true;
    case QSettings::FormatError:
      // The file was damaged by someone else while the program ran; the
      // reader rewrote it with this change, but would report every later
      // write as failed.
      Open();
      return true;
    case QSettings::AccessError:
      TellUnsaved();
      return false;
  }
  return false;
}

int QtProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  const QVariant v = settings_->value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  int parsed = 0;
  return ParseDecimalInt(v.toString().toStdString(), parsed) ? parsed : defaultValue;
}

std::string QtProfile::GetString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
  const QVariant v = settings_->value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  return v.toString().toUtf8().toStdString();
}

bool QtProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  settings_->setValue(KeyOf(section, key), value);
  return Flush();
}

bool QtProfile::WriteString(const std::string& section, const std::string& key,
                            const std::string& value) {
  settings_->setValue(KeyOf(section, key), QString::fromUtf8(value.data(), static_cast<int>(value.size())));
  return Flush();
}

void QtProfile::Remove(const std::string& section, const std::string& key) {
  settings_->remove(KeyOf(section, key));
  Flush();
}

}  // namespace qtui
