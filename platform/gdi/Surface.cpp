// The 24-bit bottom-up picture that every drawing lands on.
#include "platform/gdi/Surface.h"

#include <cstring>

#include "platform/core/ByteRule.h"

Surface::Surface(int width, int height) { Resize(width, height); }

void Surface::Resize(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  width_ = width;
  height_ = height;
  // The stride is computed for the width after clamping, so a negative width gives the stride of
  // zero pixels.
  stride_ = static_cast<int>(RowStride(width));
  // The buffer is stride times height bytes, all zero, so padding bytes start at zero.
  bits_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height), 0);
}

COLORREF Surface::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return CLR_INVALID;
  // Pixels take three bytes each, blue first, so GetPixel swaps them back into RGB order.
  const BYTE* p = Row(y) + 3 * static_cast<std::size_t>(x);
  return RGB(p[2], p[1], p[0]);
}

void Surface::SetPixel(int x, int y, COLORREF color) {
  if (!Contains(x, y)) return;
  BYTE* p = Row(y) + 3 * static_cast<std::size_t>(x);
  p[0] = GetBValue(color);
  p[1] = GetGValue(color);
  p[2] = GetRValue(color);
}

void Surface::Fill(COLORREF color) {
  if (IsEmpty()) return;
  // One row is painted, then only its 3 x width pixel bytes are copied to each other row, so
  // padding bytes are never written.
  BYTE* first = Row(height_ - 1);  // the bottom row is the first in memory
  for (int x = 0; x < width_; ++x) {
    first[3 * x] = GetBValue(color);
    first[3 * x + 1] = GetGValue(color);
    first[3 * x + 2] = GetRValue(color);
  }
  for (int y = 0; y < height_ - 1; ++y) std::memcpy(Row(y), first, 3 * static_cast<std::size_t>(width_));
}
