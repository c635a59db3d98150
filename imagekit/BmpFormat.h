// BMP files as the program reads and writes them: the 14-byte file header,
// an information header of at least 40 bytes, an optional colour table and
// uncompressed rows, each padded to a multiple of 4 bytes.
//
// ReadBmpFile reads a whole file and checks everything a reader relies on
// before any picture is touched: the "BM" signature, the information
// header's size, positive width, nonzero height (negative: rows stored
// top-down), the bit count, no compression, and that the colour table and
// every row lie inside the file. Header-only: the kit module and the mask
// readers of the image class share it.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/RegularFile.h"

namespace bmp {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kHeadersBytes = kFileHeaderBytes + kInfoHeaderBytes;

// Bit counts a caller accepts, as a mask.
constexpr unsigned kBits8 = 1u << 0;
constexpr unsigned kBits24 = 1u << 1;
constexpr unsigned kBits32 = 1u << 2;

enum class Status {
  Ok,
  CannotOpen,      // the file cannot be opened or read
  Invalid,         // not a BMP, or damaged: headers, table or rows do not fit
  UnsupportedBits  // a sound header with a bit count the caller does not take
};

inline long long PaddedRowBytes(long long width, int bitCount) {
  return ((width * bitCount + 31) / 32) * 4;
}

struct Picture {
  std::vector<std::uint8_t> file;
  int width = 0;
  int height = 0;  // always positive; topDown tells the row order in the file
  bool topDown = false;
  int bitCount = 0;
  const std::uint8_t* palette = nullptr;  // blue, green, red, reserved
  int paletteEntries = 0;
  std::size_t rowsOffset = 0;
  long long rowBytes = 0;

  // Row `row` counted from the bottom of the picture, as stored in the file.
  const std::uint8_t* SourceRow(int row) const {
    const int fileRow = topDown ? height - 1 - row : row;
    return file.data() + rowsOffset + static_cast<std::size_t>(fileRow) * rowBytes;
  }

  // Writes the row's width pixels as blue, green, red bytes. Palette indices
  // past the table give black.
  void Row24(int row, std::uint8_t* dst) const {
    const std::uint8_t* src = SourceRow(row);
    switch (bitCount) {
      case 24:
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
        break;
      case 32:
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
          dst[0] = src[0];
          dst[1] = src[1];
          dst[2] = src[2];
        }
        break;
      case 8:
        for (int x = 0; x < width; ++x, dst += 3) {
          const int index = src[x];
          if (index < paletteEntries) {
            const std::uint8_t* entry = palette + index * 4;
            dst[0] = entry[0];
            dst[1] = entry[1];
            dst[2] = entry[2];
          } else {
            dst[0] = dst[1] = dst[2] = 0;
          }
        }
        break;
      default:
        break;
    }
  }
};

namespace detail {
inline std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
}  // namespace detail

// Checks the headers and the layout of a file already in pic.file. The width,
// height and bit count are filled in as soon as the headers are sound, also
// when the answer is UnsupportedBits, so a caller can compare sizes first.
inline Status CheckPicture(Picture& pic, unsigned acceptedBits) {
  using detail::U16;
  using detail::U32;
  const std::vector<std::uint8_t>& f = pic.file;
  const std::size_t size = f.size();
  if (size < kHeadersBytes || f[0] != 'B' || f[1] != 'M') return Status::Invalid;
  const std::uint32_t infoSize = U32(&f[14]);
  if (infoSize < kInfoHeaderBytes || infoSize > size - kFileHeaderBytes) return Status::Invalid;
  const std::int32_t width = static_cast<std::int32_t>(U32(&f[18]));
  const std::int32_t height = static_cast<std::int32_t>(U32(&f[22]));
  if (width <= 0 || height == 0 || height == INT32_MIN) return Status::Invalid;
  pic.width = width;
  pic.height = height < 0 ? -height : height;
  pic.topDown = height < 0;
  pic.bitCount = U16(&f[28]);
  const unsigned bitFlag = pic.bitCount == 8 ? kBits8
                           : pic.bitCount == 24 ? kBits24
                           : pic.bitCount == 32 ? kBits32
                                                : 0u;
  if ((bitFlag & acceptedBits) == 0) return Status::UnsupportedBits;
  if (U32(&f[30]) != 0) return Status::Invalid;  // compressed rows

  if (pic.bitCount == 8) {
    // The table holds as many entries as the header says (all 256 when it
    // says 0) and sits right after the information header.
    const std::uint32_t used = U32(&f[46]);
    const std::size_t entries = (used == 0 || used > 256) ? 256 : used;
    const std::size_t tableOffset = kFileHeaderBytes + infoSize;
    if (tableOffset + entries * 4 > size) return Status::Invalid;
    pic.palette = f.data() + tableOffset;
    pic.paletteEntries = static_cast<int>(entries);
  }
  pic.rowsOffset = U32(&f[10]);
  pic.rowBytes = PaddedRowBytes(pic.width, pic.bitCount);
  if (pic.rowsOffset < kFileHeaderBytes + infoSize || pic.rowsOffset > size) return Status::Invalid;
  // Every row inside the file, compared by division so nothing can overflow.
  const std::size_t available = size - pic.rowsOffset;
  if (static_cast<unsigned long long>(pic.rowBytes) > available ||
      static_cast<unsigned long long>(pic.height) >
          available / static_cast<unsigned long long>(pic.rowBytes))
    return Status::Invalid;
  return Status::Ok;
}

// Asked between blocks of a read; false stops it (a cancelled load).
using KeepReadingFn = bool (*)(void* context);

// Reads the rest of an open stream (never more than the file's size when
// it had one at the start) and checks it (CheckPicture). A stopped read
// answers CannotOpen.
inline Status ReadBmpStream(std::FILE* fp, Picture& pic, unsigned acceptedBits, KeepReadingFn keepReading = nullptr,
                            void* context = nullptr) {
  pic = Picture();
  if (!fp) return Status::CannotOpen;
  struct stat st;
  if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) return Status::CannotOpen;
  const std::size_t limit = static_cast<std::size_t>(st.st_size);
  pic.file.reserve(limit);
  std::uint8_t chunk[1 << 16];
  while (pic.file.size() < limit) {
    if (keepReading && !keepReading(context)) return Status::CannotOpen;
    const std::size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - pic.file.size()), fp);
    pic.file.insert(pic.file.end(), chunk, chunk + n);
    if (n == 0) {
      if (std::ferror(fp)) return Status::CannotOpen;
      break;
    }
  }
  return CheckPicture(pic, acceptedBits);
}

// Reads the whole file at path, a regular file only (a pipe or device is
// refused at once as one that cannot be opened), and checks it.
inline Status ReadBmpFile(const char* path, Picture& pic, unsigned acceptedBits) {
  pic = Picture();
  std::FILE* fp = OpenRegularFileStream(path);
  if (!fp) return Status::CannotOpen;
  const Status status = ReadBmpStream(fp, pic, acceptedBits);
  std::fclose(fp);
  return status;
}

// What the two headers at the start of a file declare, read as stored, with
// no signature or other check (a preview of a file the user is choosing).
struct DeclaredHeaders {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative for rows stored top-down
  int bitCount = 0;
};

// False when fewer than the two headers' 54 bytes are given.
inline bool PeekHeaders(const std::uint8_t* bytes, std::size_t size, DeclaredHeaders& out) {
  if (!bytes || size < kHeadersBytes) return false;
  out.width = static_cast<std::int32_t>(detail::U32(bytes + 18));
  out.height = static_cast<std::int32_t>(detail::U32(bytes + 22));
  out.bitCount = detail::U16(bytes + 28);
  return true;
}

// The same from the start of the file at path; false when it cannot be
// opened or read (a folder, a pipe, a device, a file shorter than the
// headers).
inline bool PeekHeaderFile(const char* path, DeclaredHeaders& out) {
  std::FILE* fp = OpenRegularFileStream(path);
  if (!fp) return false;
  std::uint8_t headers[kHeadersBytes];
  const std::size_t n = std::fread(headers, 1, sizeof headers, fp);
  std::fclose(fp);
  return PeekHeaders(headers, n, out);
}

// The 54 header bytes of a bottom-up 24-bit BMP whose rows follow at once.
inline void WriteHeaders24(std::uint8_t out[kHeadersBytes], int width, int height,
                           std::uint32_t rowsBytes) {
  std::memset(out, 0, kHeadersBytes);
  out[0] = 'B';
  out[1] = 'M';
  detail::PutU32(out + 2, static_cast<std::uint32_t>(kHeadersBytes) + rowsBytes);
  detail::PutU32(out + 10, static_cast<std::uint32_t>(kHeadersBytes));
  detail::PutU32(out + 14, static_cast<std::uint32_t>(kInfoHeaderBytes));
  detail::PutU32(out + 18, static_cast<std::uint32_t>(width));
  detail::PutU32(out + 22, static_cast<std::uint32_t>(height));
  detail::PutU16(out + 26, 1);
  detail::PutU16(out + 28, 24);
  detail::PutU32(out + 34, rowsBytes);
  // 72 dots per inch, as pixels per metre.
  detail::PutU32(out + 38, 2835);
  detail::PutU32(out + 42, 2835);
}

}  // namespace bmp
