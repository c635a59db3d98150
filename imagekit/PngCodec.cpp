// PNG through libpng. Decoding expands every colour type and depth to 8-bit
// blue, green, red (palettes, grey, 16-bit samples); a picture with
// transparency is laid over white, the colour of a new kit image. Encoding
// writes 8-bit RGB, with or without Adam7 interlacing.
//
// The declared size is checked against the memory budget before anything is
// allocated for the picture, and against the compressed data the file holds:
// deflate gives at most 1032 bytes for one, so image data chunks that add up
// to less than a 1032nd of the declared rows cannot hold the picture. The
// load's monitor is asked before each row. Rows are read one at a time: a plain RGB row
// straight into its place in the bitmap, any other row into one line buffer
// from which its pixels are placed (and laid over white). Interlaced files
// are read pass by pass the same way, each pixel arriving once, so nothing
// but the bitmap grows with the picture, and a file whose data stops early
// leaves the rows it never reached untouched.
//
// libpng reports errors by jumping back to the setjmp of the call, which then
// fails; nothing is printed.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imagekit/Codecs.h"
#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct DecodeState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  void* bitmap = nullptr;
  std::vector<png_byte> line;
};

// One byte of a pixel of alpha `a` laid over white.
inline std::uint8_t OverWhite(int value, int a) {
  return static_cast<std::uint8_t>((value * a + 255 * (255 - a) + 127) / 255);
}

constexpr std::uint64_t kDeflateGreatestExpansion = 1032;

std::uint32_t Be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Walks the chunks of the file from its start: true when the image data
// chunks (counted inside the file) could inflate to the rows the header
// declares. The stream is left where it started.
bool DataCanHoldRows(std::FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0) return false;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
  unsigned char head[8];
  if (std::fread(head, 1, 8, file) != 8) return false;
  std::uint64_t at = 8, data = 0;
  std::uint64_t width = 0, height = 0, bitsPerPixel = 0;
  while (at + 8 <= fileSize && std::fread(head, 1, 8, file) == 8) {
    const std::uint64_t length = Be32(head);
    at += 8;
    if (std::memcmp(head + 4, "IHDR", 4) == 0 && length >= 13 && width == 0) {
      unsigned char ihdr[13];
      if (std::fread(ihdr, 1, 13, file) != 13) break;
      width = Be32(ihdr);
      height = Be32(ihdr + 4);
      const int samples = ihdr[9] == 2 ? 3 : ihdr[9] == 4 ? 2 : ihdr[9] == 6 ? 4 : 1;
      bitsPerPixel = static_cast<std::uint64_t>(ihdr[8]) * samples;
      if (fseeko(file, -13, SEEK_CUR) != 0) break;
    }
    if (std::memcmp(head + 4, "IDAT", 4) == 0) data += std::min(length, fileSize - std::min(at, fileSize));
    if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    at += length + 4;
    if (at > fileSize || fseeko(file, static_cast<off_t>(length + 4), SEEK_CUR) != 0) break;
  }
  std::rewind(file);
  const std::uint64_t rowBytes = (width * bitsPerPixel + 7) / 8;
  if (rowBytes == 0 || height == 0) return false;
  return height <= data * kDeflateGreatestExpansion / rowBytes;
}

bool RunDecode(DecodeState& st, std::FILE* file, const LoadMonitor& monitor) {
  if (setjmp(png_jmpbuf(st.png))) return false;
  png_init_io(st.png, file);
  png_read_info(st.png, st.info);
  const png_uint_32 w = png_get_image_width(st.png, st.info);
  const png_uint_32 h = png_get_image_height(st.png, st.info);
  if (!PictureFitsBudget(w, h)) return false;
  png_set_expand(st.png);
  png_set_strip_16(st.png);
  png_set_gray_to_rgb(st.png);
  png_set_bgr(st.png);
  const bool interlaced = png_get_interlace_type(st.png, st.info) == PNG_INTERLACE_ADAM7;
  png_read_update_info(st.png, st.info);

  const int channels = png_get_channels(st.png, st.info);
  if (channels != 3 && channels != 4) return false;
  const int width = static_cast<int>(w);
  const int height = static_cast<int>(h);
  st.bitmap = NewPacked24(width, height);
  if (!st.bitmap) return false;
  const long long stride = packed::Stride24(width);
  std::uint8_t* rows = packed::Rows(st.bitmap);
  st.line.resize(png_get_rowbytes(st.png, st.info));

  const int passes = interlaced ? 7 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int x0 = interlaced ? static_cast<int>(PNG_PASS_START_COL(pass)) : 0;
    const int y0 = interlaced ? static_cast<int>(PNG_PASS_START_ROW(pass)) : 0;
    const int dx = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
    const int dy = interlaced ? 1 << PNG_PASS_ROW_SHIFT(pass) : 1;
    if (x0 >= width || y0 >= height) continue;  // an empty pass is not in the file
    // Rows arrive top-down; each goes to its mirrored row.
    for (int y = y0; y < height; y += dy) {
      if (!monitor.Continue()) return false;
      std::uint8_t* row = rows + (height - 1 - y) * stride;
      if (!interlaced && channels == 3) {
        png_read_row(st.png, row, nullptr);
      } else {
        png_read_row(st.png, st.line.data(), nullptr);
        const png_byte* src = st.line.data();
        if (channels == 3) {
          for (int x = x0; x < width; x += dx, src += 3) std::memcpy(row + x * 3LL, src, 3);
        } else {
          for (int x = x0; x < width; x += dx, src += 4) {
            std::uint8_t* dst = row + x * 3LL;
            dst[0] = OverWhite(src[0], src[3]);
            dst[1] = OverWhite(src[1], src[3]);
            dst[2] = OverWhite(src[2], src[3]);
          }
        }
      }
      packed::ZeroPadding24(row, width);
    }
  }
  png_read_end(st.png, nullptr);
  return true;
}

struct EncodeState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> lines;
};

bool RunEncode(EncodeState& st, std::FILE* file, const void* bitmap, bool interlace) {
  if (setjmp(png_jmpbuf(st.png))) return false;
  const int width = packed::Width(bitmap);
  const int height = packed::Height(bitmap);
  png_init_io(st.png, file);
  png_set_IHDR(st.png, st.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(st.png, st.info);
  png_set_bgr(st.png);
  const long long stride = packed::Stride24(width);
  png_bytep rows = const_cast<png_bytep>(packed::Rows(bitmap));
  st.lines.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) st.lines[y] = rows + (height - 1 - y) * stride;
  png_write_image(st.png, st.lines.data());
  png_write_end(st.png, st.info);
  return true;
}

}  // namespace

void* DecodePng(std::FILE* file, const LoadMonitor& monitor) {
  if (!DataCanHoldRows(file)) return nullptr;
  DecodeState st;
  st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!st.png) return nullptr;
  st.info = png_create_info_struct(st.png);
  const bool ok = st.info && RunDecode(st, file, monitor);
  png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
  if (!ok) {
    FreePacked(st.bitmap);
    return nullptr;
  }
  return st.bitmap;
}

bool EncodePng(std::FILE* file, const void* bitmap, bool interlace) {
  EncodeState st;
  st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!st.png) return false;
  st.info = png_create_info_struct(st.png);
  const bool ok = st.info && RunEncode(st, file, bitmap, interlace);
  png_destroy_write_struct(&st.png, st.info ? &st.info : nullptr);
  return ok;
}

}  // namespace imagekit
