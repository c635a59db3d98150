// Writing a file the user named so that it is only ever replaced by a
// complete new one, and so that a save never changes who may read or write
// it.
//
// The ordinary way: the new content goes to a new file without a name in
// the target's folder (the same file system, so the final rename stays on
// it), which the kernel gives exactly the access any new file made there
// gets: the folder's default access list or the creation mask, and the
// folder's group where the folder passes it on. Commit flushes it to disk,
// gives it the permission bits, owner, group and extended attributes (its
// access list among them) that the replaced file has by then, so that a
// chmod or chgrp made while the save ran is kept (a file made read-only
// meanwhile is refused, as it would have been at the start), gives it a
// hidden name of its own, ".<name>.zanthorp-new.<6 letters or
// digits>", and renames that over the target (where an existing file is to
// be kept, it links the file straight to the target's name, which refuses
// an existing one), then syncs the folder. The file is locked from before
// it has a name until it is renamed or removed.
// Until Commit succeeds the target is untouched; a failed or abandoned
// replacement removes only its own file. A process killed part-way leaves
// the target as it was and at most, killed in the moment between the two
// names, a hidden file of that form beside it.
//
// A file system without files that have no name gets the hidden named file
// from the start (only its owner may read it until Commit, which gives a new
// picture what the folder's default access list or the creation mask gives
// any new file). A killed process may leave it behind.
//
// The first completed save in a folder in a run, scratch saves aside,
// removes the leftovers of that form that belong to this user, were last
// written before the save began and are not locked by a save still running;
// nothing of any other form is removed. A named file is made with no
// permission bits and locked at once; one without bits counts as still
// being made only while it is under a minute old, so that what a save killed
// in that moment left goes too. A folder is listed once a run, so a
// save costs the same in a folder of thousands of files.
//
// Where a new file cannot carry all the old one did (an owner or group this
// process may not give, other hard links, an attribute that cannot be
// copied, a folder that refuses a new file or that has no room for two
// copies), the target is written in place instead: the whole new content is
// first written to the scratch folder (on a disk that writes blocks anew, to
// a file without a name beside the target where the folder allows) and the
// target is locked against other in-place saves (one holding it is waited
// for a few seconds).
//
// Before the target changes at all (the reservation, the first write, the
// first clone into it), a copy of its old content is made and, once it is
// whole and flushed, given a name of its own, ".<name>.zanthorp-kept.XXXXXX",
// in the folder it was made in, which is flushed after; a copy that cannot
// be named refuses the save with the target untouched. The name is removed
// once the target holds the new content, or the old one again, flushed,
// and only while it still names that copy. So a process stopped at any
// moment leaves the target whole (old or new), or changed beside that
// named, whole copy; one stopped after the copy was named may leave the
// copy beside a whole target. The clean-up never removes a kept copy.
// Where the copy's disk has no files without a name, it is made under the
// temporaries' form (without permission bits and locked, as a temporary
// is) and renamed once whole; one cut short there by a kill keeps that
// name, which the clean-up removes in the target's folder but, listing no
// other folder, leaves in a scratch folder. Saves that skip flushing keep
// the copy without a name.
//
// A disk that writes every changed block anew (btrfs, ZFS and the like)
// may run out of room part-way through an overwrite whatever its free
// figure said. There the new content is flushed in a file without a name
// in the target's folder (written there from the start, or copied there),
// which proves its room (a disk without it refuses with the target
// untouched); the old content is cloned (its blocks shared, which needs no
// room for the content) to the copy beside it, and the target is given the
// new file's blocks by a clone over it, never emptied first: a disk too
// full for a clone's bookkeeping refuses it with the target as it was. A
// shorter content has its whole blocks cloned, then the target is cut to
// its length and the last part block cloned onto its end (the disk clones
// a part block only onto a file's end). Where the folder refuses a new
// file, content written to a scratch folder on the target's disk is cloned
// from there, and the old content's copy goes beside it, so that copy
// always lies on the target's disk. Where the disk cannot clone, the target
// is overwritten as below; where the folder refuses a new file and the
// scratch folder is on another disk, the overwrite below asks a margin of
// free room over the content. There a lack of room for a new file is not
// met by writing in place.
//
// Elsewhere the copy of the old content is made in the scratch folder, the
// room for the new content is checked and reserved in the target so that a
// full disk refuses before one byte is overwritten, and only then is the
// target overwritten, cut to length and flushed.
//
// Any failure from there on puts the old content back (a target found
// still whole is left as it is); where even that fails, the copy of the
// old content is kept: moved beside the target where it is not there yet
// and its disk has room (linked, or written out again from another disk),
// else left where it was named, and KeptCopy tells its path so the user
// can be told. The copy is the saver's, readable and writable by the saver
// only; where the target is someone else's, its owner is given the copy
// where this process may, else an access-list entry to read it. Where the
// scratch folder lies in memory, a copy left there lasts until the machine
// stops.
//
// A target that is a symbolic link stays a link: the file at the end of the
// link chain is replaced (a dangling link creates the file it points at). A
// link in a sticky folder that every user may write is followed, and a file
// there written, only when it belongs to this user or to the folder's owner;
// another one is refused with the file behind it untouched (a file another
// user put there would otherwise take the picture and stay theirs). That is
// judged on the file the save replaces or writes when it does, so a file
// put under the name while the save ran is refused as well. A
// target that exists but is not a regular file, or that this process may
// not write, is refused, as opening it for writing would have been.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace replacement {
class OldCopy;
}

class FileReplacement {
 public:
  // What Commit does when a file exists under the target's name by then.
  enum class Existing { Replace, Keep };
  // Whether the new file is synced to disk. Only the program's own scratch
  // files (thrown away at exit, written by the hundred) skip it.
  enum class Flush { ToDisk, Skip };
  // Where the new content is written; InPlace is what Replace falls back to.
  enum class Way { Rename, InPlace };

  // Runs content on a new replacement of target and commits it. When the
  // folder turns out to lack room for the new file beside the old one, it
  // runs content once more on an in-place replacement. True only when the
  // new content is in place.
  static bool Replace(const std::string& target, const std::function<bool(FileReplacement&)>& content,
                      Existing existing = Existing::Replace, Flush flush = Flush::ToDisk);

  // The folder the in-place way writes its scratch copies in: "" (the
  // default) is $TMPDIR when it names a folder, else /tmp.
  static void SetScratchFolder(const std::string& folder);

  // Resolves the target and creates the file the content goes to. IsOpen
  // tells whether that worked.
  explicit FileReplacement(const std::string& target, Flush flush = Flush::ToDisk, Way way = Way::Rename);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The file the content goes to, open for reading and writing. Encoders
  // that close what they are given take a dup of it.
  int Descriptor() const { return fd_; }
  // A stdio stream on a duplicate of the descriptor, made on the first call
  // and closed (its errors counted) by Commit; null when not open.
  std::FILE* Stream();
  // Writes all bytes through the descriptor; false on any error.
  bool Write(const void* data, std::size_t bytes);

  // The file that Commit replaces: the target with its links followed.
  const std::string& ResolvedTarget() const { return resolved_; }
  // The hidden name of the file the content goes to; "" while it has none
  // (until Commit, where the file system allows) and when the content goes
  // to the scratch folder.
  const std::string& TemporaryPath() const { return temporary_; }
  // Whether the target is written in place rather than renamed over.
  bool InPlace() const { return inPlace_; }
  // Whether a failed write or commit ran out of room beside the target
  // while an in-place write could still fit.
  bool ShortOfRoom();

  // Flushes and puts the new content in place. With Existing::Keep a file
  // that exists under that name by then is left alone and Commit fails.
  // True only when the new content is in place.
  bool Commit(Existing existing = Existing::Replace);
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  // Where the last save this thread made kept the old content of a file it
  // failed to write in place and could not put back; "" where it kept none.
  // Made anew by each save.
  static const std::string& KeptCopy();
  // KeptCopy, which is then forgotten: a failure the user is told about
  // later, that never reached a save, cannot name an earlier save's copy.
  static std::string TakeKeptCopy();

  // How many times this process has synced a file or folder to disk for a
  // replacement, so a test can tell whether a save was flushed.
  static long SyncCount();
  // How many times this process has listed a folder for leftovers.
  static long ListingCount();

 private:
  bool Prepare(const std::string& target, Way way);
  bool OpenBeside();
  std::string TemporaryName() const;
  bool NewFileAccess();
  bool OpenScratch();
  // Gives the new file the permission bits, owner and group the target has
  // at Commit, so that a chmod or chgrp made while the content was written
  // is kept; where the owner and group cannot be given, the target is
  // written in place. False where the target may no longer be written.
  bool TakeTargetAccess();
  bool CarryAttributes();
  bool MoveIntoPlace(Existing existing);
  bool WriteInPlace(int source);
  bool WriteByCloning(int source, int target, off_t oldLength, const timespec oldTimes[2], bool& decided);
  bool KeepOldContent(replacement::OldCopy& old, off_t length);
  void ShareWithOwner(int fd) const;
  bool Sync(int fd);
  void RemoveStaleTemporaries() const;

  std::string resolved_;
  std::string folder_;
  std::string name_;
  std::string temporary_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  Flush flush_ = Flush::ToDisk;
  bool replacing_ = false;  // the resolved target existed when prepared
  bool unnamed_ = false;    // the file beside the target has no name yet
  bool inPlace_ = false;
  bool shortOfRoom_ = false;
  mode_t mode_ = 0;  // permission bits the new file gets
  std::string accessList_;  // the access list a new named file gets
  uid_t owner_ = 0;
  gid_t group_ = 0;
  timespec started_{};
};
