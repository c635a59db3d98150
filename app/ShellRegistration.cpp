#include "app/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace ShellRegistration {
namespace {

const char kMimePackage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-sorrelin-document\">\n"
    "    <comment>Sorrel Document</comment>\n"
    "    <comment xml:lang=\"ja\">Sorrel ﾌｧｲﾙ</comment>\n"
    "    <glob pattern=\"*.srl\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

QString DesktopEntry(const QString& executable) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Zanthorp\n"
             "Comment=Cut regions out of photographs and apply effects\n"
             "Exec=%1\n"
             "Terminal=false\n"
             "Categories=Graphics;Photography;\n"
             "MimeType=%2;\n")
      .arg(ExecLine(executable), QString::fromLatin1(kMimeType));
}

// Writes `content` unless the file already holds exactly that; true when the
// file holds it afterwards. `changed` tells whether it was rewritten.
bool WriteIfChanged(const QString& path, const QByteArray& content, bool& changed) {
  changed = false;
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return true;
  existing.close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(content);
  if (!file.commit()) return false;
  changed = true;
  return true;
}

}  // namespace

QString ExecLine(const QString& executable) {
  // Inside double quotes, the desktop entry format escapes " ` $ and \ with
  // a backslash; the value itself then escapes each backslash once more,
  // and a literal percent sign is written twice.
  QString quoted;
  for (const QChar c : executable) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return u'"' + quoted + QStringLiteral("\" %f");
}

QString UserDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool Register(const QString& dataFolder, const QString& executable) {
  if (dataFolder.isEmpty()) return false;
  const QString mimeFolder = dataFolder + QStringLiteral("/mime");
  bool mimeChanged = false;
  bool desktopChanged = false;
  const bool mimeOk = WriteIfChanged(mimeFolder + QStringLiteral("/packages/zanthorp-sorrelin.xml"),
                                     QByteArray(kMimePackage), mimeChanged);
  const bool desktopOk =
      WriteIfChanged(dataFolder + QStringLiteral("/applications/zanthorp.desktop"),
                     DesktopEntry(executable).toUtf8(), desktopChanged);
  // The desktop reads MIME packages through a cache that this tool rebuilds.
  if (mimeChanged) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!tool.isEmpty()) {
      // Only after a package change, so once per user and version; waiting
      // keeps the cache consistent before anything else reads it.
      QProcess update;
      update.start(tool, {mimeFolder});
      update.waitForFinished(10000);
    }
  }
  return mimeOk && desktopOk;
}

}  // namespace ShellRegistration
