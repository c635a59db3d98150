// Basic value types the program is written in: bytes, booleans, colours,
// points, sizes and rectangles with the semantics the drawing code expects
// (rectangles are right- and bottom-exclusive).
#pragma once

#include <cstdint>
#include <algorithm>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Each channel keeps only its low byte, so RGB(256, 0, 0) is 0; red goes in the lowest byte.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// (a * b) / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0, as the platform's MulDiv does.
int MulDiv(int a, int b, int c);

struct CPoint {
  int x = 0;
  int y = 0;
  constexpr CPoint() = default;
  constexpr CPoint(int px, int py) : x(px), y(py) {}
  constexpr bool operator==(const CPoint&) const = default;
  constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
  int cx = 0;
  int cy = 0;
  constexpr CSize() = default;
  constexpr CSize(int w, int h) : cx(w), cy(h) {}
  constexpr bool operator==(const CSize&) const = default;
};

// Nothing keeps left <= right or top <= bottom; a reversed rectangle counts as empty until
// NormalizeRect swaps its edges.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  // Right and bottom are position plus size: CRect({2, 3}, {4, 5}) is (2, 3, 6, 8).
  constexpr CRect(CPoint p, CSize s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
  constexpr bool operator==(const CRect&) const = default;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom are excluded: (0, 0, 2, 2) holds x and y of 0 and 1 only.
  constexpr bool PtInRect(CPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  constexpr void SetRectEmpty() { left = top = right = bottom = 0; }
  constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  // Each side moves out by dx or dy, so the width grows by 2 * dx: (0, 0, 4, 4) with 1, 1 becomes
  // (-1, -1, 5, 5); negative values shrink it.
  constexpr void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  constexpr void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Intersection; an empty result is stored as all zeros.
  constexpr bool IntersectRect(const CRect& a, const CRect& b) {
    // For (0, 0, 4, 4) and (2, 2, 6, 6) this gives (2, 2, 4, 4); the disjoint (0, 0, 1, 1) and (2,
    // 2, 3, 3) give (2, 2, 1, 1), which is empty.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top),
            std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (r.IsRectEmpty()) { SetRectEmpty(); return false; }
    *this = r;
    return true;
  }
  // Bounding union; empty operands are ignored.
  constexpr bool UnionRect(const CRect& a, const CRect& b) {
    // One empty operand leaves a copy of the other; two empty ones leave b, zeroed below.
    if (a.IsRectEmpty()) { *this = b; }
    else if (b.IsRectEmpty()) { *this = a; }
    else {
      *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top),
                    std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    }
    // The result is empty only when both operands were, and then false is returned.
    if (IsRectEmpty()) { SetRectEmpty(); return false; }
    return true;
  }
};
