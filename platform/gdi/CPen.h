// A pen: style, width in pixels and colour. Solid pens of any width are drawn;
// a null pen draws nothing. Dashed styles are drawn solid.
#pragma once

#include "platform/core/Types.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

class CPen {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL DeleteObject();

  int Style() const { return style_; }
  // Width in pixels; 0 and 1 both draw one pixel wide.
  int Width() const { return width_ < 1 ? 1 : width_; }
  COLORREF Color() const { return color_; }
  bool IsNull() const { return style_ == PS_NULL; }

 private:
  int style_ = PS_SOLID;
  int width_ = 1;
  COLORREF color_ = RGB(0, 0, 0);
};

// Stock pens (static objects owned by the library).
constexpr int BLACK_PEN = 7;
constexpr int WHITE_PEN = 6;
constexpr int NULL_PEN = 8;
CPen* GetStockPen(int index);
