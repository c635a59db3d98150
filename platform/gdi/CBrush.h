// A brush: solid in one colour, or hollow (fills nothing).
#pragma once

#include "platform/core/Types.h"

class CBrush {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }

  BOOL CreateSolidBrush(COLORREF color);
  BOOL DeleteObject();

  bool IsHollow() const { return hollow_; }
  COLORREF Color() const { return color_; }

  static CBrush Hollow();

 private:
  bool hollow_ = false;
  COLORREF color_ = RGB(255, 255, 255);
};

// Stock brushes (static objects owned by the library).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
CBrush* GetStockBrush(int index);
