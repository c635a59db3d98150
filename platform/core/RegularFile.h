// Opening a file the user chose for reading, refusing anything that is not a
// regular file. A named pipe would block the open (or the first read) until
// a writer appears, a device such as /dev/zero never ends, and a folder
// cannot be read as data: each is refused at once, before any byte is read.
// The open itself never blocks: it is made non-blocking, the kind is checked
// with fstat on the open descriptor (so no other file can be swapped in
// between the check and the read), and only then is blocking mode restored
// for the reads.
#pragma once

#include <cstdio>

// A descriptor open for reading (close-on-exec) on the regular file at path;
// -1 with errno set otherwise (EINVAL for a path that is no regular file).
int OpenRegularFile(const char* path);

// The same as a stdio stream in "rb" mode; nullptr on failure.
std::FILE* OpenRegularFileStream(const char* path);

// True when path names a regular file (symbolic links followed); never
// opens it.
bool IsRegularFile(const char* path);
