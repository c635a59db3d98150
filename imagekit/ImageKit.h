// The image kit's exported functions: C functions that the program binds by
// name from the kit module at start-up. Pictures travel as packed bitmaps
// (imagekit/PackedBitmap.h) allocated by the kit and released with
// IK5FreeMemory. Every function returns nonzero (or a non-null bitmap) on
// success; arguments the program passes as 0 or "" are accepted and ignored,
// except the scratch mark below. Paths are 8-bit strings (UTF-8 on this
// system).
#pragma once

// The first reserved argument of a save may carry IK5_SAVE_SCRATCH: the file
// is one of the program's own scratch files, replaced as safely as any other
// but not flushed to disk. Any other value saves as usual.
constexpr int IK5_SAVE_SCRATCH = 1;

extern "C" {

// Releases a packed bitmap made by the kit. Null is accepted.
int IK5FreeMemory(void* bitmap);

// A new packed bitmap of width x height at bitCount bits (24 only), every
// pixel set to (red, green, blue), padding bytes 0. Null on failure.
void* IK5CreateImage(int width, int height, int bitCount, int red, int green, int blue,
                     int reserved, const char* s1, const char* s2, const char* s3);

// Decodes a JPEG, PNG, TIFF or BMP file, recognised by its first bytes, into a
// 24-bit packed bitmap. Null when the file cannot be read or decoded: a
// path that names no regular file (a pipe, a device, a folder) is refused at
// once, and so is a file whose compressed data is too small to hold the
// picture its header declares.
void* IK5FileLoad(const char* path, int reserved1, int reserved2, const char* s1, const char* s2,
                  const char* s3);

// What a monitored load calls, on the loading thread, between rows or bands
// of rows of the decode; it answers 0 to stop the load.
typedef int (*IK5LoadMonitorFn)(void* context);

// IK5FileLoad with a monitor, so a caller can keep its window alive and let
// the user stop a long decode; a stopped load answers null. A null monitor
// makes it IK5FileLoad.
void* IK5FileLoadMonitored(const char* path, IK5LoadMonitorFn monitor, void* context);

// quality 0..100; progressive 0 or 1.
int IK5JpegFileSave(const char* path, void* bitmap, int progressive, int quality, int reserved1,
                    const char* s1, int reserved2, const char* s2, const char* s3, const char* s4);

// interlace 0 (none) or 1 (Adam7).
int IK5PngFileSave(const char* path, void* bitmap, int interlace, int reserved1, int reserved2,
                   int reserved3, int reserved4, const char* s1, int reserved5, const char* s2,
                   const char* s3, const char* s4);

int IK5BmpFileSave(const char* path, void* bitmap, int reserved1, int reserved2, const char* s1,
                   const char* s2, const char* s3);

// compression 0 (none) or 5 (PackBits).
int IK5TiffFileSave(const char* path, void* bitmap, int compression, int reserved1, int reserved2,
                    const char* s1, int reserved3, const char* s2, const char* s3, const char* s4);

// Where the last save on the calling thread kept the old content of a file
// it failed to write in place and could not put back, so the user can be
// told: a path, or "" where that save kept none. It is answered once (a
// second call answers ""), so a later failure that never reached a save
// does not name an earlier save's copy. Valid until the thread's next call.
const char* IK5KeptCopyPath();

}  // extern "C"

// Pointer types of the exports, for binding them by name.
namespace imagekit {
using FreeMemoryFn = decltype(&IK5FreeMemory);
using CreateImageFn = decltype(&IK5CreateImage);
using FileLoadFn = decltype(&IK5FileLoad);
using FileLoadMonitoredFn = decltype(&IK5FileLoadMonitored);
using JpegFileSaveFn = decltype(&IK5JpegFileSave);
using PngFileSaveFn = decltype(&IK5PngFileSave);
using BmpFileSaveFn = decltype(&IK5BmpFileSave);
using TiffFileSaveFn = decltype(&IK5TiffFileSave);
using KeptCopyPathFn = decltype(&IK5KeptCopyPath);
}  // namespace imagekit
