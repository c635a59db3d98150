// A 24-bit device-independent picture: the thing every view, thumbnail,
// preview box and print page draws on. Rows are stored bottom-up (memory row 0
// is the bottom row of the picture), pixels in blue, green, red order, each
// row padded to the program's row stride. Drawing code addresses it top-down
// (y = 0 is the top row), as a device context does.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Types.h"

// GetPixel's answer for a point that is not on the surface (or is clipped).
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

class Surface {
 public:
  Surface() = default;
  // A width x height surface, all bytes zero (black). Negative sizes count as 0.
  Surface(int width, int height);

  // Reallocates to width x height, all bytes zero.
  void Resize(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
  CRect Bounds() const { return CRect(0, 0, width_, height_); }

  // The whole bottom-up buffer (Height() x Stride() bytes).
  BYTE* Bits() { return bits_.data(); }
  const BYTE* Bits() const { return bits_.data(); }
  std::size_t ByteCount() const { return bits_.size(); }

  // First byte of picture row y, counted from the top (0 <= y < Height()).
  BYTE* Row(int y) { return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * stride_; }
  const BYTE* Row(int y) const {
    return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * stride_;
  }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Top-down coordinates; CLR_INVALID outside.
  COLORREF GetPixel(int x, int y) const;
  // Top-down coordinates; ignored outside.
  void SetPixel(int x, int y, COLORREF color);
  // Every pixel (padding bytes stay zero).
  void Fill(COLORREF color);

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<BYTE> bits_;
};
