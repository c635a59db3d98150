// TIFF through libtiff. Decoding reads the first image of the file through
// the library's RGBA reader, which handles every photometric interpretation,
// depth and compression it knows; transparency is laid over white. Encoding
// writes 8-bit RGB strips, uncompressed or PackBits.
//
// Errors and warnings go to per-file handlers that swallow them, so nothing
// is printed and the process-wide handlers stay untouched.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "imagekit/Codecs.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

int Swallow(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenQuiet(const char* path, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, Swallow, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Swallow, nullptr);
  TIFF* tif = TIFFOpenExt(path, mode, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

}  // namespace

void* DecodeTiff(const char* path) {
  TIFF* tif = OpenQuiet(path, "r");
  if (!tif) return nullptr;
  void* bitmap = nullptr;
  uint32_t w = 0, h = 0;
  char message[1024];
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) &&
      packed::SizeFits(w, h) && TIFFRGBAImageOK(tif, message)) {
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    // Left uninitialised: the reader writes every element, and untouched
    // pages of a file that fails early are never faulted in.
    std::unique_ptr<uint32_t[]> raster(
        new (std::nothrow) uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    // Bottom-left orientation gives rows bottom-up, as the layout wants.
    if (raster && TIFFReadRGBAImageOriented(tif, w, h, raster.get(), ORIENTATION_BOTLEFT, 1)) {
      bitmap = NewPacked24(width, height);
      if (bitmap) {
        const long long stride = packed::Stride24(width);
        std::uint8_t* rows = packed::Rows(bitmap);
        for (int row = 0; row < height; ++row) {
          const uint32_t* src = raster.get() + static_cast<std::size_t>(row) * width;
          std::uint8_t* dst = rows + row * stride;
          for (int x = 0; x < width; ++x, dst += 3) {
            // The reader premultiplies by alpha; over white adds what the
            // alpha leaves uncovered.
            const uint32_t p = src[x];
            const int uncovered = 255 - static_cast<int>(TIFFGetA(p));
            dst[0] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetB(p)) + uncovered));
            dst[1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetG(p)) + uncovered));
            dst[2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetR(p)) + uncovered));
          }
          std::memset(dst, 0, static_cast<std::size_t>(stride - width * 3LL));
        }
      }
    }
  }
  TIFFClose(tif);
  return bitmap;
}

bool EncodeTiff(const char* path, const void* bitmap, bool packBits) {
  TIFF* tif = OpenQuiet(path, "w");
  if (!tif) return false;
  const int width = packed::Width(bitmap);
  const int height = packed::Height(bitmap);
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width)) &&
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height)) &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, packBits ? COMPRESSION_PACKBITS : COMPRESSION_NONE) &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  if (ok) {
    const long long stride = packed::Stride24(width);
    const std::uint8_t* rows = packed::Rows(bitmap);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 3);
    for (int y = 0; ok && y < height; ++y) {
      const std::uint8_t* src = rows + (height - 1 - y) * stride;
      for (int x = 0; x < width; ++x) {
        line[x * 3 + 0] = src[x * 3 + 2];
        line[x * 3 + 1] = src[x * 3 + 1];
        line[x * 3 + 2] = src[x * 3 + 0];
      }
      ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) == 1;
    }
  }
  // Closing flushes the last strip and the directory; a failure there is a
  // failed save too.
  if (ok) ok = TIFFFlush(tif) == 1;
  TIFFClose(tif);
  return ok;
}

}  // namespace imagekit
