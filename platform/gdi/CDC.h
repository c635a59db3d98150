// A device context: draws on a Surface in software. Logical coordinates map
// to the surface by device = logical - window origin + viewport origin (a
// scrolled view sets the viewport origin to minus its scroll position).
// Everything is clipped to the surface, to an optional clip rectangle and to
// an optional clip region (both in device coordinates).
//
// Drawing follows the classic raster rules: lines leave out their last pixel;
// Rectangle and Ellipse take a bounding box with right and bottom exclusive;
// pens are centred on the path; ROP2 modes apply to pen and brush drawing,
// not to FillRect, SetPixelV or the bitmap transfers.
#pragma once

#include <optional>

#include "platform/core/Types.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Surface.h"

// Foreground mixes.
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOP = 11;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Clip-region results share the region kinds of CRgn.h.

class CDC {
 public:
  // A DC with no surface draws nothing until Attach or a memory bitmap.
  CDC();
  explicit CDC(Surface* surface);
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();

  void Attach(Surface* surface);
  Surface* GetSurface() const { return surface_; }

  // ---- memory DCs ----------------------------------------------------------
  // Makes this a memory DC with a 1 x 1 bitmap of its own, until a bitmap is
  // selected. other may be null.
  BOOL CreateCompatibleDC(CDC* other);
  BOOL DeleteDC();
  // Selects a bitmap (a memory DC draws on its surface); returns the previous
  // one (null for the DC's own 1 x 1 bitmap). Selecting null puts the DC's own
  // 1 x 1 bitmap back. The origin and clip stay.
  CBitmap* SelectObject(CBitmap* bitmap);

  // ---- drawing objects -----------------------------------------------------
  // Return the previous object; a null argument selects nothing and returns
  // null.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  // BLACK_PEN, WHITE_PEN, NULL_PEN, or one of the stock brushes; returns TRUE
  // when the index names a stock object.
  BOOL SelectStockObject(int index);
  CPen* GetCurrentPen() const { return pen_; }
  CBrush* GetCurrentBrush() const { return brush_; }
  int SetROP2(int mode);
  int GetROP2() const { return rop2_; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return polyFillMode_; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return bkColor_; }

  // ---- coordinates ---------------------------------------------------------
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const { return viewportOrg_; }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(CPoint p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const { return windowOrg_; }
  void LPtoDP(CPoint* points, int count = 1) const;
  void LPtoDP(CRect* rect) const;
  void DPtoLP(CPoint* points, int count = 1) const;
  void DPtoLP(CRect* rect) const;

  // ---- clipping (device coordinates) ----------------------------------------
  // Replaces the clip region (null removes it and any clip rectangle).
  int SelectClipRgn(const CRgn* region);
  // Narrows the clip to a rectangle in logical coordinates.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const CRect& rect) {
    return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
  }
  // Bounding box of what can be drawn, in logical coordinates.
  int GetClipBox(CRect* rect) const;
  BOOL PtVisible(int x, int y) const;

  // ---- pixels (logical coordinates) -------------------------------------------
  // CLR_INVALID when the point is outside the surface or the clip.
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(CPoint p) const { return GetPixel(p.x, p.y); }
  BOOL SetPixelV(int x, int y, COLORREF color);
  BOOL SetPixelV(CPoint p, COLORREF color) { return SetPixelV(p.x, p.y, color); }
  // Returns the colour set, or CLR_INVALID when clipped.
  COLORREF SetPixel(int x, int y, COLORREF color);

  // ---- filling -----------------------------------------------------------------
  // Fills with the brush's colour (a hollow brush fills nothing); ignores ROP2.
  void FillRect(const CRect* rect, CBrush* brush);
  void FillRect(const CRect& rect, CBrush* brush) { FillRect(&rect, brush); }
  void FillSolidRect(const CRect* rect, COLORREF color);
  void FillSolidRect(const CRect& rect, COLORREF color) { FillSolidRect(&rect, color); }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // Fills the region (logical coordinates) with the brush, ignoring ROP2.
  BOOL FillRgn(const CRgn* region, CBrush* brush);
  // Applies ROP2 R2_NOT to every pixel of rect (logical coordinates).
  void InvertRect(const CRect* rect);

  // ---- lines and shapes (pen, brush, ROP2) -------------------------------------
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
  // Draws from the current position to (x, y), leaving out (x, y) itself;
  // (x, y) becomes the current position.
  BOOL LineTo(int x, int y);
  BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return current_; }
  BOOL Polyline(const CPoint* points, int count);
  // Interior by the polygon-fill mode with the brush, outline with the pen
  // (closed).
  BOOL Polygon(const CPoint* points, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const CRect* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Rectangle(const CRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const CRect* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Ellipse(const CRect& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }

  // ---- bitmap transfers -----------------------------------------------------------
  // Copies a w x h block of src at (xSrc, ySrc) to (x, y). SRCCOPY, SRCINVERT,
  // DSTINVERT, PATCOPY, BLACKNESS and WHITENESS; FALSE for other codes.
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
  // Draws the source rectangle of a 24-bit DIB (xSrc, ySrc counted from the
  // DIB's lower-left corner for a bottom-up DIB) into the destination
  // rectangle, with nearest sampling when the sizes differ (pixel centres
  // map to pixel centres, so corners stay corners). Source pixels outside the
  // DIB leave the destination as it was. Only SRCCOPY. Returns the number of
  // source rows, 0 on failure (bits or header missing, not 24-bit,
  // compressed, a size not positive, another raster operation).
  int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                    UINT usage, DWORD rop);
  int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, const void* bits,
                    const BITMAPINFOHEADER* header, UINT usage, DWORD rop) {
    return StretchDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                         bits, reinterpret_cast<const BITMAPINFO*>(header), usage, rop);
  }

 private:
  // Calls f(y, x0, x1) for the visible parts of device row y, columns [x0, x1).
  template <class F>
  void ForVisible(int y, int x0, int x1, F&& f) const;
  // Raster operation of the current ROP2 mode with color on device row y.
  void Rop2Span(int y, int x0, int x1, COLORREF color);
  void FillSpan(int y, int x0, int x1, COLORREF color);
  // A one-pixel line in device coordinates without its last pixel.
  void ThinLine(CPoint from, CPoint to, COLORREF color);
  // The pixels a pen of width > 1 covers along a path.
  CRgn WideStroke(const CPoint* devicePoints, int count, bool closed) const;
  void StrokePath(const CPoint* devicePoints, int count, bool closed);
  void PaintRegion(const CRgn& deviceRegion, COLORREF color, bool useRop2);
  CRect DeviceClipRect() const;
  CPoint ToDevice(int x, int y) const;

  Surface* surface_ = nullptr;
  Surface ownSurface_;  // a memory DC's 1 x 1 bitmap
  CBitmap* bitmap_ = nullptr;
  bool memoryDC_ = false;
  CPen* pen_;
  CBrush* brush_;
  int rop2_ = R2_COPYPEN;
  int polyFillMode_ = ALTERNATE;
  COLORREF bkColor_ = RGB(255, 255, 255);
  CPoint viewportOrg_;
  CPoint windowOrg_;
  CPoint current_;
  std::optional<CRect> clipRect_;  // device coordinates
  std::optional<CRgn> clipRgn_;    // device coordinates
};
