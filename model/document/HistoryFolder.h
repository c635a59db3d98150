// The document's private folder of history files: where it is made, how it
// is marked as belonging to a running process, and how the folders of runs
// that ended without removing theirs (killed, crashed) are cleaned up.
//
// The folder is made with mkdtemp under the temporary root (mode 0700, an
// unpredictable name, never relative to the current folder). Inside it lies
// the owner lock, a file held with flock() for as long as the folder is in
// use; the system releases it when the process ends, however it ends. At
// start the folders of the same name pattern that belong to this user and
// whose lock is free are removed with everything in them; a folder whose
// lock is held, or that has no lock (one being made right now), is left
// alone.
#pragma once

#include <string>

class HistoryFolder {
 public:
  HistoryFolder() = default;
  // Releases the lock; the folder itself is left (Remove removes it).
  ~HistoryFolder();
  HistoryFolder(const HistoryFolder&) = delete;
  HistoryFolder& operator=(const HistoryFolder&) = delete;

  // The folder the history folders are made in: $TMPDIR when it names an
  // absolute path of an existing folder this user may write to (resolved,
  // without links), else the system's temporary folder /tmp.
  static std::string TemporaryRoot();

  // Removes the folders root/prefix-XXXXXX of this user whose owner lock is
  // free, whole: files, sub-folders and links inside them (a link is removed,
  // never followed). No mount point is crossed: a folder that is one, or is
  // not shown to be on root's mount, is left with its lock, and a sub-folder
  // that is one stays with everything in it (its folder then keeps its lock).
  // Returns how many were removed.
  static int RemoveAbandoned(const std::string& root, const std::string& prefix);

  // Makes a new folder root/prefix-XXXXXX and takes its owner lock; false
  // (and no folder) when it cannot be made. A folder made earlier by this
  // object is removed first.
  bool Make(const std::string& root, const std::string& prefix);

  // Deletes the owner lock, removes the folder when nothing else is left in
  // it and releases the lock. Harmless when there is no folder.
  void Remove();

  // The folder, or "" when there is none.
  const std::string& Path() const { return path_; }

  // The name of the owner lock inside the folder.
  static constexpr const char* kLockName = "owner.lock";

 private:
  std::string path_;
  int lockFd_ = -1;
};
