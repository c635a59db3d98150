// What a file carries besides its content: the permission bits a new file
// gets in its folder, the extended attributes and access list a replacement
// takes over from the old file, and the access a kept copy gives the
// picture's owner.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/replacement/ReplacementParts.h"

using namespace replacement;

namespace {

// A folder's default access list: what its new files' lists are made from.
constexpr const char* kDefaultListAttribute = "system.posix_acl_default";

// The process's file-creation mask, read without changing it (umask() would
// change it for every thread while it is read).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The names of the extended attributes of path, each ended by a null
// byte; false when they cannot be listed.
bool AttributeNames(const std::string& path, std::vector<char>& names) {
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
      // A file system without attributes has none to lose.
      names.clear();
      return errno == ENOTSUP;
    }
    names.resize(static_cast<std::size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::listxattr(path.c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: list again
  }
}

bool AttributeValue(const std::string& path, const char* name, std::vector<char>& value) {
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n >= 0) {
      value.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// Lets the user uid read the file open as fd through an access-list entry
// of its own: the owner may read and write it, that user read it, and no
// one else anything. False where the disk keeps no access lists.
bool LetUserRead(int fd, uid_t uid) {
  constexpr std::uint32_t kVersion = 2, kUndefined = 0xFFFFFFFFu;
  constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  std::string list;
  const auto put = [&list](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) list.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto entry = [&put](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  };
  put(kVersion, 4);
  entry(kUserObj, 6, kUndefined);
  entry(kUser, 4, static_cast<std::uint32_t>(uid));
  entry(kGroupObj, 0, kUndefined);
  entry(kMask, 4, kUndefined);
  entry(kOther, 0, kUndefined);
  return ::fsetxattr(fd, kAccessListAttribute, list.data(), list.size(), 0) == 0;
}

std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// The access the kernel gives a file made with mode 0666 in a folder whose
// default access list is list (in the form the kernel stores it): every
// entry masked as the kernel masks it, the permission bits that leaves, and
// the file's own access list, "" where the bits say all of it. False for a
// list that is not well formed.
bool AccessFromDefaultList(std::vector<char> list, mode_t& mode, std::string& accessList) {
  constexpr std::size_t kHeaderBytes = 4, kEntryBytes = 8;
  constexpr std::uint32_t kVersion = 2;
  constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10,
                          kOther = 0x20;
  if (list.size() < kHeaderBytes || (list.size() - kHeaderBytes) % kEntryBytes != 0) return false;
  if (Little(list, 0, 4) != kVersion) return false;
  const auto setPermissions = [&list](std::size_t entry, std::uint32_t permissions) {
    list[entry + 2] = static_cast<char>(permissions & 0xFF);
    list[entry + 3] = static_cast<char>((permissions >> 8) & 0xFF);
  };
  mode_t bits = 0666;
  std::size_t groupObj = 0, mask = 0;  // 0: none (the header is there)
  bool userObj = false, other = false, extended = false;
  for (std::size_t at = kHeaderBytes; at < list.size(); at += kEntryBytes) {
    std::uint32_t permissions = Little(list, at + 2, 2);
    switch (Little(list, at, 2)) {
      case kUserObj:
        permissions &= (bits >> 6) | ~static_cast<std::uint32_t>(S_IRWXO);
        bits &= static_cast<mode_t>((permissions << 6) | ~static_cast<std::uint32_t>(S_IRWXU));
        setPermissions(at, permissions);
        userObj = true;
        break;
      case kUser:
      case kGroup:
        extended = true;
        break;
      case kGroupObj:
        groupObj = at;
        break;
      case kMask:
        mask = at;
        extended = true;
        break;
      case kOther:
        permissions &= bits | ~static_cast<std::uint32_t>(S_IRWXO);
        bits &= static_cast<mode_t>(permissions | ~static_cast<std::uint32_t>(S_IRWXO));
        setPermissions(at, permissions);
        other = true;
        break;
      default:
        return false;
    }
  }
  // The group bits show the mask where there is one, else the owning
  // group's entry.
  const std::size_t group = mask != 0 ? mask : groupObj;
  if (!userObj || !other || group == 0) return false;
  const std::uint32_t permissions = Little(list, group + 2, 2) & ((bits >> 3) | ~static_cast<std::uint32_t>(S_IRWXO));
  bits &= static_cast<mode_t>((permissions << 3) | ~static_cast<std::uint32_t>(S_IRWXG));
  setPermissions(group, permissions);
  mode = bits & 0777;
  accessList = extended ? std::string(list.begin(), list.end()) : std::string();
  return true;
}

}  // namespace

bool FileReplacement::NewFileAccess() {
  // What the kernel would have given the named file made with mode 0666; it
  // is made narrower, so that nobody reads it half-written, and gets this
  // at Commit.
  std::vector<char> list;
  if (AttributeValue(folder_, kDefaultListAttribute, list)) return AccessFromDefaultList(list, mode_, accessList_);
  if (errno != ENODATA && errno != ENOTSUP) return false;
  mode_ = 0666 & ~CurrentUmask();
  return true;
}

bool FileReplacement::CarryAttributes() {
  std::vector<char> names;
  if (!AttributeNames(resolved_, names)) return false;
  bool listed = false;
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (std::strcmp(name, kAccessListAttribute) == 0) listed = true;
    if (!AttributeValue(resolved_, name, value)) return false;
    if (::fsetxattr(fd_, name, value.data(), value.size(), 0) != 0) return false;
  }
  // A list the new file took from the folder's default list was not the
  // old file's.
  if (!listed && ::fremovexattr(fd_, kAccessListAttribute) != 0 && errno != ENODATA && errno != ENOTSUP)
    return false;
  return true;
}

void FileReplacement::ShareWithOwner(int fd) const {
  // Made by the saver with only the saver's access: where the picture is
  // someone else's, its owner is given the copy (where this process may),
  // else an access-list entry to read it. No one else gets any access, so
  // no one reads the picture's content through the copy who could not read
  // the picture.
  if (owner_ == ::geteuid()) return;
  if (::fchown(fd, owner_, static_cast<gid_t>(-1)) == 0) return;
  LetUserRead(fd, owner_);
}
