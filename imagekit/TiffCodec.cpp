// TIFF through libtiff. Decoding reads the first image of the file through
// the library's RGBA reader, which handles every photometric interpretation,
// depth and compression it knows; transparency is laid over white. The
// declared size is checked against the memory budget first, and the picture
// is then read in bands of whole strips or tile rows (about 8 MB of RGBA
// each), so beside the bitmap only one band is held. Encoding writes 8-bit
// RGB strips, uncompressed or PackBits.
//
// Errors and warnings go to per-file handlers that swallow them, so nothing
// is printed and the process-wide handlers stay untouched.
#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "imagekit/Codecs.h"
#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

int Swallow(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Opens path, or the descriptor fd when it is not -1 (path then only names
// it).
TIFF* OpenQuiet(const char* path, const char* mode, int fd = -1) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, Swallow, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Swallow, nullptr);
  // No single buffer of the library may take more than one layer of the
  // budget would (a strip's counts are the file's word, not the data's).
  const unsigned long long cap = UsableMemoryBytes() / kLayersPerOpen;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(std::min<unsigned long long>(cap, INT64_MAX)));
  TIFF* tif = fd >= 0 ? TIFFFdOpenExt(fd, path, mode, options) : TIFFOpenExt(path, mode, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

// Rows per band: whole strips (or tile rows), so each is decoded once, and
// as many as fit in about 8 MB of RGBA.
int BandRows(TIFF* tif, int width, int height) {
  uint32_t unit = 0;
  if (TIFFIsTiled(tif))
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
  else
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
  const long long strip = std::clamp<long long>(unit, 1, height);
  const long long wanted = std::max<long long>(1, (8LL << 20) / (4LL * width));
  return static_cast<int>(std::min<long long>(height, std::max(strip, wanted / strip * strip)));
}

// Writes raster row `src` (premultiplied RGBA) as a layer row laid over
// white, padding zeroed.
void RgbaRowToBgr(const uint32_t* src, std::uint8_t* dst, int width) {
  std::uint8_t* p = dst;
  for (int x = 0; x < width; ++x, p += 3) {
    // The reader premultiplies by alpha; over white adds what the alpha
    // leaves uncovered.
    const uint32_t v = src[x];
    const int uncovered = 255 - static_cast<int>(TIFFGetA(v));
    p[0] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetB(v)) + uncovered));
    p[1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetG(v)) + uncovered));
    p[2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetR(v)) + uncovered));
  }
  packed::ZeroPadding24(dst, width);
}

void* DecodeBands(TIFF* tif, int width, int height) {
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return nullptr;
  // Bottom-left orientation gives each band's rows bottom-up. A file stored
  // top-down is flipped within the band; one stored bottom-up is not, and
  // its bands count from the bottom.
  img.req_orientation = ORIENTATION_BOTLEFT;
  const bool storedBottomUp = img.orientation == ORIENTATION_BOTLEFT || img.orientation == ORIENTATION_BOTRIGHT ||
                              img.orientation == ORIENTATION_LEFTBOT || img.orientation == ORIENTATION_RIGHTBOT;
  const int bandRows = BandRows(tif, width, height);
  // Left uninitialised: the reader writes every element of the rows it
  // is asked for.
  std::unique_ptr<uint32_t[]> raster(
      new (std::nothrow) uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows)]);
  void* bitmap = raster ? NewPacked24(width, height) : nullptr;
  bool ok = bitmap != nullptr;
  const long long stride = packed::Stride24(width);
  for (int first = 0; ok && first < height; first += bandRows) {
    const int rows = std::min(bandRows, height - first);
    img.row_offset = first;
    img.col_offset = 0;
    ok = TIFFRGBAImageGet(&img, raster.get(), static_cast<uint32_t>(width), static_cast<uint32_t>(rows)) == 1;
    const int bottomLayerRow = storedBottomUp ? first : height - first - rows;
    for (int r = 0; ok && r < rows; ++r)
      RgbaRowToBgr(raster.get() + static_cast<std::size_t>(r) * width,
                   packed::Rows(bitmap) + (bottomLayerRow + r) * stride, width);
  }
  TIFFRGBAImageEnd(&img);
  if (!ok) {
    FreePacked(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

void* DecodeTiff(const char* path) {
  TIFF* tif = OpenQuiet(path, "r");
  if (!tif) return nullptr;
  void* bitmap = nullptr;
  uint32_t w = 0, h = 0;
  char message[1024];
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) &&
      PictureFitsBudget(w, h) && TIFFRGBAImageOK(tif, message))
    bitmap = DecodeBands(tif, static_cast<int>(w), static_cast<int>(h));
  TIFFClose(tif);
  return bitmap;
}

bool EncodeTiff(int fd, const char* name, const void* bitmap, bool packBits) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return false;
  TIFF* tif = OpenQuiet(name, "w", copy);
  if (!tif) {
    ::close(copy);
    return false;
  }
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
