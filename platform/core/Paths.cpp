/*
 * Joins and splits paths, taking both "/" and "\\" as separators; JoinPath trims them at the seam
 * and joins with "/".
 */
#include "platform/core/Paths.h"

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  std::string head = dir;
  while (!head.empty() && (head.back() == '/' || head.back() == '\\')) head.pop_back();
  std::size_t start = 0;
  while (start < name.size() && (name[start] == '/' || name[start] == '\\')) ++start;
  // Example: JoinPath("a/", "\\b\\c") trims to "a" and "b\\c", which becomes "b/c", giving
  // "a/b/c".
  std::string tail = name.substr(start);
  for (char& c : tail) {
    if (c == '\\') c = '/';
  }
  return head + "/" + tail;
}

std::string FileNamePart(const std::string& path) {
  const auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtensionPart(const std::string& path) {
  const std::string name = FileNamePart(path);
  // The dot is sought in the file name alone: "a.tar.gz" gives "gz", while "d.v/f" gives "".
  const auto pos = name.rfind('.');
  return pos == std::string::npos ? std::string() : name.substr(pos + 1);
}
