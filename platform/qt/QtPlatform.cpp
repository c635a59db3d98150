#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>

namespace qtui {
namespace {
// Runs as the profile is built. No display name is set: Qt would append it
// to every window title.
QString SetNames(const QString& profilePath) {
  QCoreApplication::setOrganizationName("TessalyWorks");
  QCoreApplication::setApplicationName("Zanthorp");
  return profilePath.isEmpty() ? QtProfile::DefaultPath() : profilePath;
}
}  // namespace

Platform::Platform(const QString& profilePath) : profile_(SetNames(profilePath)) {}

}  // namespace qtui
