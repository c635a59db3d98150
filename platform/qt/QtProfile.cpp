#include "platform/qt/QtProfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdio>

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

// The file a path names once every symbolic link in front of it is followed,
// the same one the writer replaces, so settings kept elsewhere through a link
// stay there. A path that is no link is itself; a chain too long to be real
// ends where it was cut.
QString EndOfLinks(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.filePath();
}

// True when something that is no regular file (a named pipe, a device, a
// folder) stands at the end of the path. Reading a pipe would block the
// start until a writer came; stat() itself never blocks on one.
bool IsSomethingElse(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

QString QtProfile::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/TessalyWorks/Zanthorp.conf";
}

QtProfile::QtProfile(const QString& filePath) : filePath_(filePath), previous_(ui::InstalledProfile()) {
  // Something other than a file at the path is kept aside like a damaged
  // file before the reader ever opens it.
  if (IsSomethingElse(filePath_)) {
    KeepAsideAndStartAfresh();
  } else {
    Open();
    // The reader parses a section when it is first used; all of them are
    // parsed now, so a damaged file is found before anything is written.
    settings_->allKeys();
    if (settings_->status() == QSettings::FormatError) KeepAsideAndStartAfresh();
  }
  ui::SetProfile(this);
}

QtProfile::~QtProfile() {
  if (settings_) settings_->sync();
  if (ui::InstalledProfile() == this) ui::SetProfile(previous_);
}

void QtProfile::Open() { settings_ = std::make_unique<QSettings>(filePath_, QSettings::IniFormat); }

void QtProfile::KeepAsideAndStartAfresh() {
  settings_.reset();
  // Through a link the file at its end is kept aside and the fresh one
  // started there; the link stays as the user made it.
  const QString damaged = EndOfLinks(filePath_);
  const QString base = damaged + ".broken-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  QString aside = base;
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = base + "-" + QString::number(n);
  // A plain rename: the toolkit's would fall back to copying the file,
  // and reading a named pipe blocks.
  if (::rename(QFile::encodeName(damaged).constData(), QFile::encodeName(aside).constData()) == 0) {
    keptAside_ = aside;
    TellLater(QString::fromUtf8("設定ファイルを読み込めなかったため、次の名前で残し、新しい設定ファイルで始めます。\n") +
              aside);
  } else {
    // Its folder cannot be written: no setting will be kept.
    TellUnsaved();
  }
  // What still cannot be read as a file is not used at all: the settings
  // of this session are kept in memory only.
  if (IsSomethingElse(filePath_)) {
    unusable_ = std::make_unique<ui::MemoryProfile>();
    return;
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
  if (unusable_) return unusable_->GetInt(section, key, defaultValue);
  const QVariant v = settings_->value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  int parsed = 0;
  return ParseDecimalInt(v.toString().toStdString(), parsed) ? parsed : defaultValue;
}

std::string QtProfile::GetString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
  if (unusable_) return unusable_->GetString(section, key, defaultValue);
  const QVariant v = settings_->value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  return v.toString().toUtf8().toStdString();
}

bool QtProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  if (unusable_) {
    unusable_->WriteInt(section, key, value);
    return false;
  }
  settings_->setValue(KeyOf(section, key), value);
  return Flush();
}

bool QtProfile::WriteString(const std::string& section, const std::string& key,
                            const std::string& value) {
  if (unusable_) {
    unusable_->WriteString(section, key, value);
    return false;
  }
  settings_->setValue(KeyOf(section, key), QString::fromUtf8(value.data(), static_cast<int>(value.size())));
  return Flush();
}

void QtProfile::Remove(const std::string& section, const std::string& key) {
  if (unusable_) return unusable_->Remove(section, key);
  settings_->remove(KeyOf(section, key));
  Flush();
}

}  // namespace qtui
