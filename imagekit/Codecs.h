// Inside the kit module: the allocator of packed bitmaps and the decoders and
// encoders behind the exported functions. Decoders answer a 24-bit packed
// bitmap or null; encoders answer true when the whole file was written.
//
// Decoders read from a stream already open on a regular file and ask the
// load's monitor between rows (or bands of rows); a monitor that answers
// false stops the decode, which then answers null.
#pragma once

#include <cstdio>

#include "imagekit/ImageKit.h"

namespace imagekit {

// The caller's monitor of one load; without a function every decode runs
// to its end.
struct LoadMonitor {
  IK5LoadMonitorFn function = nullptr;
  void* context = nullptr;
  bool Continue() const { return !function || function(context) != 0; }
};

// A 24-bit packed bitmap with its header written and its rows uninitialised;
// null when the size is not sane or memory runs out.
void* NewPacked24(int width, int height);
void FreePacked(void* block);

void* DecodeJpeg(std::FILE* file, const LoadMonitor& monitor);
void* DecodePng(std::FILE* file, const LoadMonitor& monitor);
void* DecodeTiff(std::FILE* file, const LoadMonitor& monitor);
void* DecodeBmp(std::FILE* file, const LoadMonitor& monitor);

bool EncodeJpeg(std::FILE* file, const void* bitmap, int quality, bool progressive);
bool EncodePng(std::FILE* file, const void* bitmap, bool interlace);
// Writes through a duplicate of fd (the library closes what it is given);
// name is only the name the library reports.
bool EncodeTiff(int fd, const char* name, const void* bitmap, bool packBits);
bool EncodeBmp(std::FILE* file, const void* bitmap);

}  // namespace imagekit
