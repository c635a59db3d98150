// What the parts of the file replacement share: the forms of the names it
// gives files, and the helpers more than one part calls. Internal to the
// files of this folder.
#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace replacement {

// Bytes of the target's name kept in the temporary file's name, so the
// hidden name with its prefix and suffix stays within a file name's limit.
constexpr std::size_t kMaxNameBytesKept = 200;
// What marks a file as one of this program's temporaries: "." + the
// target's name + this + kUniqueChars letters or digits. No user or other
// tool makes names of this form, so the clean-up removes nothing else.
constexpr const char* kTemporaryMarker = ".zanthorp-new.";
// The random letters and digits that end a temporary's name.
constexpr std::size_t kUniqueChars = 6;
// Names tried before a folder full of look-alikes counts as refusing.
constexpr int kNameAttempts = 100;
// The access list's attribute: copying it carries the list.
constexpr const char* kAccessListAttribute = "system.posix_acl_access";
// What a kept copy of the old content has between the target's name and its
// unique characters. The clean-up of leftover temporaries never matches it.
constexpr const char* kKeptInfix = ".zanthorp-kept.";

// Links and the sticky-folder rule.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
// Whether the link or file at path (st describes it) may be followed or
// written. In a sticky folder that every user may write, like the system's
// temporary folder, anyone can plant a link that points a save at another
// user's files, or a file open to all that would take the picture and leave
// it in the planter's hands: only the saver's own and the folder owner's are
// used there, the rule the kernel applies to the links it follows itself and
// to the files a program creates. A folder only a group may write is left to
// its group.
bool MayUse(const std::string& path, const struct stat& st);
// Follows the symbolic links from path to the name they finally lead to.
// exists tells whether something is there (st describes it). False for a
// loop, an unreadable link, a link that may not be followed or a folder
// that cannot be searched.
bool FollowLinks(std::string path, std::string& resolved, struct stat& st, bool& exists);

// Temporaries and the scratch folder.
// Cuts a name to at most max bytes without splitting a UTF-8 sequence.
std::string ShortenedName(const std::string& name, std::size_t max);
bool IsUniqueChar(char c);
// kUniqueChars random letters and digits.
std::string UniqueChars();
// Whether name has the form of this program's temporaries (of any target).
bool IsTemporaryName(const std::string& name);
// The folders tried, in order, for the in-place way's scratch copies; with
// a device, only those on that disk (a file there can share blocks with the
// files of that disk).
std::vector<std::string> ScratchFolders(std::optional<dev_t> device = std::nullopt);
// A file with no name in the scratch folder, open for reading and writing:
// it is gone the moment its descriptor is closed, however the process ends.
// A file system without unnamed files gets a named one, removed at once.
int OpenScratchFile();
// Gives the file open as fd, which has no name, the name path (relative to
// the folder open as dir, or AT_FDCWD); fails where path exists.
bool LinkDescriptor(int fd, int dir, const std::string& path);
// A file with no name in the folder open as dir, for reading and writing;
// where the disk has no such files, a named one of the temporaries' form
// ("." + name + the marker + unique characters), locked, removed at once
// or, with named, kept under that name, which named is given. -1 where the
// folder refuses a new file.
int OpenUnnamedIn(int dir, const std::string& name, std::string* named = nullptr);

// Copying contents, and what the disk is.
// Whether a failed write or reservation ran out of room (or quota) rather
// than into a limit that an in-place write would meet as well.
inline bool IsOutOfRoom(int error) { return error == ENOSPC || error == EDQUOT; }
// Reads up to want bytes of fd at offset at; fewer only at its end.
ssize_t ReadFully(int fd, char* into, std::size_t want, off_t at);
// Which blocks CopyBytes writes: all, or only those that differ from what
// the destination holds.
enum class Blocks { All, Changed };
// Copies the first length bytes of from to the start of to. With
// Blocks::Changed (putting old content back) blocks that already hold
// their bytes are not written: old content that a failed write never
// reached stays as it is, which a disk without room for any write (a full
// one that writes every changed block anew) still allows.
bool CopyBytes(int from, int to, off_t length, Blocks blocks = Blocks::All);
// Whether the file system fs describes writes every changed block anew
// (btrfs, ZFS, bcachefs, nilfs2): overwriting a file there needs as much
// free room as writing a new one, whatever is reserved.
bool WritesBlocksAnew(const struct statfs& fs);
bool WritesBlocksAnew(int fd);

// Kept copies.
// A hidden name for a kept copy of the old content of a file called name,
// not yet used in the folder dir: made by make (a link or a new file),
// which fails with EEXIST on a clash and is then tried with other
// characters. The clean-up of leftover temporaries never matches it.
bool MakeKeptName(int dir, const std::string& name, const std::function<bool(const std::string&)>& make);
// Forgets where the last save of this thread kept an old content: each save
// starts with none.
void ForgetKeptCopy();
// Syncs fd to disk and counts it (FileReplacement::SyncCount); a file system
// that cannot sync this kind of file counts as synced.
bool SyncToDisk(int fd);

// The copy of a target's old content that a write in place makes before it
// changes the target. A flushed save gives it a name of the kept form (".",
// the target's name, kKeptInfix, unique characters) once it is whole and on
// disk, before the target changes, so that a process stopped at any moment
// leaves the target whole or that copy; the name is removed once the target
// holds the new content or the old one again. The file is made without a
// name where its disk allows; elsewhere under the temporaries' form, made
// without permission bits and locked as a temporary is, and renamed to the
// kept form once whole (a copy cut short there keeps that name, which the
// clean-up of the target's folder removes in time). A copy that is not to be
// named is removed at once instead.
class OldCopy {
 public:
  OldCopy() = default;
  // Closes the copy; a name of the temporaries' form goes with it, a kept
  // one stays.
  ~OldCopy();
  OldCopy(const OldCopy&) = delete;
  OldCopy& operator=(const OldCopy&) = delete;

  // Makes the file for the copy of the target called target in folder;
  // named tells whether it is to be named. False with errno where the folder
  // refuses a new file.
  bool OpenIn(const std::string& folder, const std::string& target, bool named);
  // The same in the first scratch folder that takes it, with a device only
  // one on that disk.
  bool OpenInScratch(const std::string& target, std::optional<dev_t> device, bool named);
  int Descriptor() const { return fd_; }
  const std::string& Folder() const { return folder_; }
  // Whether it has a name of the kept form, and the path of that name.
  bool Kept() const { return kept_; }
  std::string Path() const;

  // Flushes the whole copy, lets share give it its access, gives it a name
  // of the kept form and flushes its folder. False, with no kept name, where
  // any of it fails.
  bool Name(const std::function<void(int)>& share);
  // Removes the copy's name while it still names this copy, and forgets it.
  void Unname();

 private:
  int fd_ = -1;
  int dir_ = -1;
  std::string folder_;
  std::string target_;
  std::string name_;  // "" while it has none
  bool kept_ = false;
};

}  // namespace replacement
