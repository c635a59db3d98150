// Inside the kit module: the allocator of packed bitmaps and the decoders and
// encoders behind the exported functions. Decoders answer a 24-bit packed
// bitmap or null; encoders answer true when the whole file was written.
#pragma once

#include <cstdio>

namespace imagekit {

// A 24-bit packed bitmap with its header written and its rows uninitialised;
// null when the size is not sane or memory runs out.
void* NewPacked24(int width, int height);
void FreePacked(void* block);

void* DecodeJpeg(std::FILE* file);
void* DecodePng(std::FILE* file);
void* DecodeTiff(const char* path);
void* DecodeBmp(const char* path);

bool EncodeJpeg(std::FILE* file, const void* bitmap, int quality, bool progressive);
bool EncodePng(std::FILE* file, const void* bitmap, bool interlace);
// Writes through a duplicate of fd (the library closes what it is given);
// name is only the name the library reports.
bool EncodeTiff(int fd, const char* name, const void* bitmap, bool packBits);
bool EncodeBmp(std::FILE* file, const void* bitmap);

}  // namespace imagekit
