// Kept copies: where the old content of a picture that could not be put
// back is kept under a name of its own, and how the save tells the user.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/replacement/ReplacementParts.h"

using namespace replacement;

namespace {

// Where the last save of this thread kept the old content it could not put
// back; "" where it kept none.
thread_local std::string g_keptCopy;

}  // namespace

namespace replacement {

bool MakeKeptName(int dir, const std::string& name, const std::function<bool(const std::string&)>& make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (make("." + ShortenedName(name, kMaxNameBytesKept) + kKeptInfix + UniqueChars())) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

void ForgetKeptCopy() { g_keptCopy.clear(); }

}  // namespace replacement

const std::string& FileReplacement::KeptCopy() { return g_keptCopy; }

std::string FileReplacement::TakeKeptCopy() { return std::exchange(g_keptCopy, std::string()); }

bool FileReplacement::KeepOldContent(int old, off_t length) {
  // On disk before it takes a name where the disk allows; a copy that
  // cannot be flushed is still better kept than lost.
  Sync(old);
  ShareWithOwner(old);
  std::vector<std::string> folders{folder_};
  for (const std::string& folder : ScratchFolders()) folders.push_back(folder);
  // Beside the target first, where the user looks and which is not
  // emptied at restart, else in the scratch folder. The copy is linked
  // where its disk allows, else written out again.
  for (const std::string& folder : folders) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) continue;
    std::string keptName;
    bool kept = false;
    for (const bool link : {true, false}) {
      kept = MakeKeptName(dir, name_, [&](const std::string& name) {
        keptName = name;
        if (link) return LinkDescriptor(old, dir, name);
        const int copy = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy < 0) return false;
        ShareWithOwner(copy);
        const bool written = CopyBytes(old, copy, length) && Sync(copy);
        ::close(copy);
        if (!written) ::unlinkat(dir, name.c_str(), 0);
        // Any error but a clash ends the tries in this folder.
        if (!written) errno = EIO;
        return written;
      });
      if (kept) break;
    }
    if (kept) Sync(dir);
    ::close(dir);
    if (kept) {
      g_keptCopy = (folder == "/" ? std::string() : folder) + "/" + keptName;
      return true;
    }
  }
  return false;
}
