// Folder listing and free disk space, as the capture and photo-mosaic tools
// ask for them. The disk query can be replaced, so tests can make a disk
// look full.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

// The regular files of `folder` (symbolic links to them included) whose
// names match `pattern` (a glob with * and ?, ASCII case ignored), sorted by
// name. Folders, pipes, devices and sockets are left out, whatever their
// names: none of them can be read as a picture, and a pipe would block the
// read. Nothing when the folder cannot be read.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

// Bytes on the file system that holds a path: available to the caller,
// total, and free in all. `known` is false when the system could not say.
struct DiskSpace {
  bool known = false;
  long long available = 0;
  long long total = 0;
  long long free = 0;
};
DiskSpace QueryDiskSpace(const std::string& path);

using DiskSpaceQuery = std::function<DiskSpace(const std::string& path)>;
// Replaces the system's answer; an empty function restores it.
void SetDiskSpaceQuery(DiskSpaceQuery query);

}  // namespace ui
