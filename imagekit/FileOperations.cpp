// The kit's file functions: load by content, save in four formats. A save
// goes through FileReplacement: the target is replaced only by a complete new
// file that keeps the old one's owner, group, permissions and attributes, so
// a failed or killed save leaves the file that was there byte for byte and
// never a half file under its name.
#include <cstdio>
#include <cstring>

#include "imagekit/Codecs.h"
#include "imagekit/ImageKit.h"
#include "imagekit/PackedBitmap.h"
#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/RegularFile.h"

namespace {

enum class Format { Unknown, Jpeg, Png, Tiff, Bmp };

Format Recognise(const unsigned char* b, std::size_t n) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
  if (n >= 8 && std::memcmp(b, kPng, 8) == 0) return Format::Png;
  if (n >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                 (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)))
    return Format::Tiff;
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return Format::Bmp;
  return Format::Unknown;
}

// The program's own scratch files are not flushed to disk; every other file
// is.
FileReplacement::Flush FlushFor(int options) {
  return options == IK5_SAVE_SCRATCH ? FileReplacement::Flush::Skip : FileReplacement::Flush::ToDisk;
}

// Writes through a stdio stream on the replacement's new file; the target
// is replaced only when the encoder, every write and the flush to disk
// succeeded.
template <typename Encode>
int SaveThroughStream(const char* path, const void* bitmap, int options, Encode encode) {
  if (!path || !packed::IsValid24(bitmap)) return 0;
  const auto content = [&](FileReplacement& file) {
    std::FILE* stream = file.Stream();
    return stream && encode(stream);
  };
  return FileReplacement::Replace(path, content, FileReplacement::Existing::Replace, FlushFor(options)) ? 1 : 0;
}

}  // namespace

extern "C" void* IK5FileLoad(const char* path, int, int, const char*, const char*, const char*) {
  return IK5FileLoadMonitored(path, nullptr, nullptr);
}

// Only a regular file is read: the open never blocks on a pipe and never
// starts an endless read of a device.
extern "C" void* IK5FileLoadMonitored(const char* path, IK5LoadMonitorFn monitorFunction, void* context) {
  std::FILE* file = OpenRegularFileStream(path);
  if (!file) return nullptr;
  const imagekit::LoadMonitor monitor{monitorFunction, context};
  unsigned char magic[8] = {};
  const std::size_t n = std::fread(magic, 1, sizeof magic, file);
  const Format format = Recognise(magic, n);
  std::rewind(file);
  void* bitmap = nullptr;
  switch (format) {
    case Format::Jpeg:
      bitmap = imagekit::DecodeJpeg(file, monitor);
      break;
    case Format::Png:
      bitmap = imagekit::DecodePng(file, monitor);
      break;
    case Format::Tiff:
      bitmap = imagekit::DecodeTiff(file, monitor);
      break;
    case Format::Bmp:
      bitmap = imagekit::DecodeBmp(file, monitor);
      break;
    case Format::Unknown:
      break;
  }
  std::fclose(file);
  return bitmap;
}

extern "C" int IK5JpegFileSave(const char* path, void* bitmap, int progressive, int quality, int options,
                               const char*, int, const char*, const char*, const char*) {
  if (quality < 0 || quality > 100) return 0;
  return SaveThroughStream(path, bitmap, options, [&](std::FILE* f) {
    return imagekit::EncodeJpeg(f, bitmap, quality, progressive != 0);
  });
}

extern "C" int IK5PngFileSave(const char* path, void* bitmap, int interlace, int options, int, int, int,
                              const char*, int, const char*, const char*, const char*) {
  return SaveThroughStream(path, bitmap, options, [&](std::FILE* f) {
    return imagekit::EncodePng(f, bitmap, interlace != 0);
  });
}

extern "C" int IK5BmpFileSave(const char* path, void* bitmap, int options, int, const char*, const char*,
                              const char*) {
  return SaveThroughStream(path, bitmap, options,
                           [&](std::FILE* f) { return imagekit::EncodeBmp(f, bitmap); });
}

extern "C" int IK5TiffFileSave(const char* path, void* bitmap, int compression, int options, int,
                               const char*, int, const char*, const char*, const char*) {
  if (!path || !packed::IsValid24(bitmap)) return 0;
  if (compression != 0 && compression != 5) return 0;
  const auto content = [&](FileReplacement& file) {
    return imagekit::EncodeTiff(file.Descriptor(), path, bitmap, compression == 5);
  };
  return FileReplacement::Replace(path, content, FileReplacement::Existing::Replace, FlushFor(options)) ? 1 : 0;
}

extern "C" const char* IK5KeptCopyPath() {
  thread_local std::string taken;
  taken = FileReplacement::TakeKeptCopy();
  return taken.c_str();
}
