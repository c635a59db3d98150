// The packed bitmap that carries a picture between the image class and the
// image kit: a 40-byte information header (width, signed 32-bit, at byte 4;
// height at byte 8; bit count, 16-bit, at byte 14; size of the rows at byte
// 20) followed by the rows. At 24 bits there is no colour table and the rows
// have the layout of an image layer: bottom-up, blue, green, red, each row
// padded to a multiple of 4 bytes. A transfer is one copy of stride x height
// bytes between a layer and byte 40 of the block.
//
// Header-only: the kit module and the image class both read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace packed {

constexpr std::size_t kHeaderBytes = 40;

// Largest side the kit accepts; with the row bytes limited to what the
// header's 32-bit field holds this keeps every size computation far from
// overflow while allowing any picture a camera or scanner produces.
constexpr int kMaxSide = 1 << 20;
constexpr long long kMaxRowBytes = 0x7FFFFFFFLL;

inline std::int32_t ReadI32(const void* block, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, static_cast<const std::uint8_t*>(block) + offset, 4);
  return v;
}
inline std::uint16_t ReadU16(const void* block, std::size_t offset) {
  std::uint16_t v;
  std::memcpy(&v, static_cast<const std::uint8_t*>(block) + offset, 2);
  return v;
}
inline void WriteI32(void* block, std::size_t offset, std::int32_t v) {
  std::memcpy(static_cast<std::uint8_t*>(block) + offset, &v, 4);
}
inline void WriteU16(void* block, std::size_t offset, std::uint16_t v) {
  std::memcpy(static_cast<std::uint8_t*>(block) + offset, &v, 2);
}

inline int Width(const void* block) { return ReadI32(block, 4); }
inline int Height(const void* block) { return ReadI32(block, 8); }
inline int BitCount(const void* block) { return ReadU16(block, 14); }
inline std::uint32_t RowBytes(const void* block) {
  return static_cast<std::uint32_t>(ReadI32(block, 20));
}

// Row stride of a 24-bit picture: ((width x 24 + 31) / 8) rounded down to a
// multiple of 4.
inline long long Stride24(long long width) { return ((width * 24 + 31) / 8) & ~3LL; }

// True when a 24-bit packed bitmap of width x height can be made.
inline bool SizeFits(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         Stride24(width) * height <= kMaxRowBytes;
}

// Zeroes the fill bytes after a row's width x 3 pixel bytes.
inline void ZeroPadding24(std::uint8_t* row, long long width) {
  const long long fill = Stride24(width) - width * 3;
  if (fill > 0) std::memset(row + width * 3, 0, static_cast<std::size_t>(fill));
}

inline std::uint8_t* Rows(void* block) { return static_cast<std::uint8_t*>(block) + kHeaderBytes; }
inline const std::uint8_t* Rows(const void* block) {
  return static_cast<const std::uint8_t*>(block) + kHeaderBytes;
}

// True when the header describes a 24-bit picture of a sane, positive size
// whose rows are exactly stride x height bytes.
inline bool IsValid24(const void* block) {
  if (!block) return false;
  const int w = Width(block);
  const int h = Height(block);
  if (ReadI32(block, 0) != static_cast<std::int32_t>(kHeaderBytes)) return false;
  if (!SizeFits(w, h) || BitCount(block) != 24) return false;
  return static_cast<long long>(RowBytes(block)) == Stride24(w) * h;
}

inline void WriteHeader24(void* block, int width, int height) {
  std::memset(block, 0, kHeaderBytes);
  WriteI32(block, 0, static_cast<std::int32_t>(kHeaderBytes));
  WriteI32(block, 4, width);
  WriteI32(block, 8, height);
  WriteU16(block, 12, 1);  // planes
  WriteU16(block, 14, 24);
  WriteI32(block, 20, static_cast<std::int32_t>(Stride24(width) * height));
}

}  // namespace packed
