// Stand-ins for the system calls the file writer changes a file with, so
// that the save tests can make one of them fail, hold a save part-way, or
// kill it just after it changed the file.
//
// This program defines pwrite, write, fsync, ftruncate, fallocate, futimens,
// copy_file_range, the clone ioctl, open, linkat, renameat2 and their kin
// (SystemCallStandIns.cpp), which then serve the writer linked into it too. Every call is passed on to
// the C library unless a test has armed them. All the tests of this folder
// link into one program, so they are defined here once for all of them.
//
// Armed for one file (by device and inode, so every name of it counts):
// - each kind of call on it is counted, and bit n of a kind's mask makes its
//   (n + 1)-th call fail without reaching the kernel (a clone into it is
//   made and then reported refused, as a disk short of room part-way
//   leaves it);
// - a pause holds the writer after a given write to it, until the test
//   releases it or 0.3 s have passed;
// - every call that changes it (its content, length, blocks or times) is
//   counted once the kernel has answered, and the process can be killed
//   with SIGKILL just after a given one, as a crash or a kill would end it.
// Apart from that, one folder can be made to refuse files without a name
// (O_TMPFILE), as a disk that has none does, and one to refuse new names.
#pragma once

#include <atomic>
#include <string>

namespace inject {

// The kinds of call whose failure can be asked for; kWrite is pwrite.
enum Kind { kWrite, kFlush, kCut, kClone, kKinds };

// The calls of each kind on the armed file since it was armed.
extern std::atomic<int> calls[kKinds];
// The calls that changed the armed file since it was armed.
extern std::atomic<int> changes;
// Whether a clone into the armed file made to fail is refused before it
// changes the file, as a disk without room for the bookkeeping of a clone's
// first extent refuses it, rather than part-way.
extern std::atomic<bool> clonesRefusedUntouched;
// The write to the armed file after which the writer pauses; 0: none.
extern std::atomic<int> pauseAfterWrite;
extern std::atomic<int> pausedSignal;  // written to when the pause begins
extern std::atomic<int> releaseWait;   // readable when the pause may end

// Arms the stand-ins for the file at path, with the masks of the calls that
// fail; a test assertion fails where the file cannot be found.
void Arm(const std::string& path, unsigned writes = 0, unsigned flushes = 0, unsigned cuts = 0, unsigned clones = 0);
// Lets every call through again: no file armed, no pause, no kill, and
// every folder takes files without a name.
void Disarm();

// Kills this process just after the change-th change to the armed file
// (the kernel has made it); 0: never.
void KillAfterChange(int change);

// Makes the folder refuse files without a name with EOPNOTSUPP, whatever
// name or descriptor it is reached by; "" lets every folder take them. False
// where the folder cannot be found.
bool RefuseUnnamedFilesIn(const std::string& folder);

// Makes the folder refuse new names (links and renames into it) with
// ENOSPC, as a disk without room even for a folder entry does. False where
// the folder cannot be found.
bool RefuseNamesIn(const std::string& folder);

}  // namespace inject
