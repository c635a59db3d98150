// Path helpers: paths are joined with "/" whatever separator the parts use.
#pragma once

#include <string>

std::string JoinPath(const std::string& dir, const std::string& name);
// The file name after the last separator ("/" or "\\").
std::string FileNamePart(const std::string& path);
// The extension without the dot, or "" when there is none.
std::string ExtensionPart(const std::string& path);
