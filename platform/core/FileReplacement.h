// Writing a file the user named so that it is only ever replaced by a
// complete new one. The new content goes to a temporary file beside the
// target (same folder, so the final rename stays on one file system, and
// hidden, so a half file never shows under a picture's name). Commit flushes
// it to disk, gives it the replaced file's permission bits and renames it
// over the target, then syncs the folder. Until Commit succeeds the target is
// untouched; a failed or abandoned replacement removes only its temporary
// file. A process killed part-way leaves the target as it was (and at worst
// a hidden temporary file beside it). Files in the system's temporary folder
// are renamed into place the same way but not synced: they are not kept
// across a restart, and the program writes its scratch files there.
//
// A target that is a symbolic link stays a link: the file at the end of the
// link chain is replaced (a dangling link creates the file it points at). A
// target that exists but is not a regular file, or that this process may not
// write, is refused, as opening it for writing would have been.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>

class FileReplacement {
 public:
  // What Commit does when a file exists under the target's name by then.
  enum class Existing { Replace, Keep };

  // Resolves the target and creates the temporary file (mode 0600 until
  // Commit). IsOpen tells whether that worked.
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The temporary file, open for reading and writing. Encoders that close
  // what they are given take a dup of it.
  int Descriptor() const { return fd_; }
  // A stdio stream on a duplicate of the descriptor, made on the first call
  // and closed (its errors counted) by Commit; null when not open.
  std::FILE* Stream();
  // Writes all bytes through the descriptor; false on any error.
  bool Write(const void* data, std::size_t bytes);

  // The file that Commit replaces: the target with its links followed.
  const std::string& ResolvedTarget() const { return resolved_; }
  const std::string& TemporaryPath() const { return temporary_; }

  // Flushes, syncs and renames the temporary file over the resolved target.
  // With Existing::Keep a file that exists under that name by then is left
  // alone and Commit fails. True only when the new file is in place.
  bool Commit(Existing existing = Existing::Replace);
  // Removes the temporary file; the target stays as it was.
  void Abandon();

 private:
  bool Prepare(const std::string& target);
  bool MoveIntoPlace(Existing existing);

  std::string resolved_;
  std::string folder_;
  std::string temporary_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  bool replacing_ = false;  // the resolved target existed when prepared
  mode_t mode_ = 0;  // permission bits the new file gets
  uid_t owner_ = 0;
  gid_t group_ = 0;
};
