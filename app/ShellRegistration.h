// Registers the document type with the desktop: a MIME type for "*.srl"
// files and a desktop entry that opens them with this program, both under
// the user's data folder. Files are rewritten only when their content
// changes, so running it at every start costs nothing after the first.
#pragma once

#include <QString>

namespace ShellRegistration {

inline constexpr const char* kMimeType = "application/x-sorrelin-document";

// The desktop entry's Exec value for `executable`: the path quoted as the
// desktop entry format asks, followed by the file field code.
QString ExecLine(const QString& executable);

// Writes "<dataFolder>/mime/packages/zanthorp-sorrelin.xml" and
// "<dataFolder>/applications/zanthorp.desktop". Returns false when a file
// could not be written.
bool Register(const QString& dataFolder, const QString& executable);

// The user's data folder (XDG_DATA_HOME, normally ~/.local/share).
QString UserDataFolder();

}  // namespace ShellRegistration
