// Software device context: coordinates, clipping, ROP2 drawing, shapes and
// bitmap transfers on a 24-bit bottom-up Surface.
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/ByteRule.h"

namespace {

using i64 = std::int64_t;

// The sixteen binary raster operations of pen (p) and destination (d).
inline BYTE Rop2Byte(int mode, BYTE p, BYTE d) {
  // Each case works on one 8-bit channel, so a colour is combined channel by channel: R2_XORPEN
  // with pen 0xFF on destination 0x0F gives 0xF0. Mode 16 (R2_WHITE) and any value outside 1..15
  // fall to 255, though SetROP2 keeps the DC's mode within 1..16.
  switch (mode) {
    case 1: return 0;                                   // R2_BLACK
    case 2: return static_cast<BYTE>(~(p | d));         // R2_NOTMERGEPEN
    case 3: return static_cast<BYTE>(~p & d);           // R2_MASKNOTPEN
    case 4: return static_cast<BYTE>(~p);               // R2_NOTCOPYPEN
    case 5: return static_cast<BYTE>(p & ~d);           // R2_MASKPENNOT
    case 6: return static_cast<BYTE>(~d);               // R2_NOT
    case 7: return static_cast<BYTE>(p ^ d);            // R2_XORPEN
    case 8: return static_cast<BYTE>(~(p & d));         // R2_NOTMASKPEN
    case 9: return static_cast<BYTE>(p & d);            // R2_MASKPEN
    case 10: return static_cast<BYTE>(~(p ^ d));        // R2_NOTXORPEN
    case 11: return d;                                  // R2_NOP
    case 12: return static_cast<BYTE>(~p | d);          // R2_MERGENOTPEN
    case 13: return p;                                  // R2_COPYPEN
    case 14: return static_cast<BYTE>(p | ~d);          // R2_MERGEPENNOT
    case 15: return static_cast<BYTE>(p | d);           // R2_MERGEPEN
    default: return 255;                                // R2_WHITE
  }
}

// Row extents of the pixels a round pen of the given width covers around its
// centre: for row offset dy (index dy + reach), columns lo..hi inclusive.
struct PenShape {
  int reach = 0;
  std::vector<int> lo, hi;
  // reach is the full width, twice what the disc needs, so the outer rows stay empty and
  // WideStroke skips them. The test a² + b² <= width² is the disc of diameter width in doubled
  // coordinates. Width 2 (o = 1) keeps only dx and dy in {-1, 0}, a 2x2 block. Width 3 gives a
  // full 3x3 block, and rows ±2 and ±3 stay empty.
  explicit PenShape(int width) {
    reach = width;
    // lo above hi marks a row the disc does not reach.
    lo.assign(2 * reach + 1, 1);
    hi.assign(2 * reach + 1, 0);
    // Even widths have no centre pixel: the disc is centred between pixels.
    const int o = (width % 2 == 0) ? 1 : 0;
    const i64 w2 = static_cast<i64>(width) * width;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const i64 a = 2 * dx + o, b = 2 * dy + o;
        if (a * a + b * b <= w2) {
          int& l = lo[dy + reach];
          int& h = hi[dy + reach];
          // The first covered column sets both ends; later ones only widen them.
          if (l > h) l = h = dx;
          else {
            l = std::min(l, dx);
            h = std::max(h, dx);
          }
        }
      }
  }
};

// Pixels of a one-pixel line from a to b: the point at step i of the major
// axis, minor coordinate rounded half away from the start. Calls f(x, y) for
// steps first..last-1 (already limited to [0, len] by the caller).
struct LineWalk {
  i64 x0, y0, adx, ady, sx, sy, len;
  bool xMajor;
  // Differences are taken in 64 bits, so endpoints at the int limits cannot overflow. Ties at 45
  // degrees step along x. len, the major-axis distance, is also the step number of the end point.
  LineWalk(CPoint a, CPoint b) {
    x0 = a.x;
    y0 = a.y;
    const i64 dx = static_cast<i64>(b.x) - a.x, dy = static_cast<i64>(b.y) - a.y;
    adx = dx < 0 ? -dx : dx;
    ady = dy < 0 ? -dy : dy;
    sx = dx < 0 ? -1 : 1;
    sy = dy < 0 ? -1 : 1;
    xMajor = adx >= ady;
    len = xMajor ? adx : ady;
  }
  // round(i * minor / len), halves away from the start; 128-bit only for
  // lines too long for the 64-bit product.
  i64 Minor(i64 i, i64 minor) const {
    // (2·i·minor + len) / (2·len) is floor(i·minor/len + 1/2): i = 1, minor = 1, len = 2 gives 1,
    // so a half rounds away from the start once the sign is applied. Here i <= len and minor <=
    // len, so below 2^30 the product stays under 2^61.
    if (len < (i64{1} << 30)) return (2 * i * minor + len) / (2 * len);
    using i128 = __int128;
    return static_cast<i64>((2 * static_cast<i128>(i) * minor + len) / (2 * static_cast<i128>(len)));
  }
  // A line from (0,0) to (4,2) gives (0,0), (1,1), (2,1), (3,2), (4,2) for steps 0..4.
  void At(i64 i, i64& x, i64& y) const {
    if (xMajor) {
      x = x0 + sx * i;
      y = y0 + sy * Minor(i, ady);
    } else {
      y = y0 + sy * i;
      x = x0 + sx * Minor(i, adx);
    }
  }
  // Steps whose major coordinate lies in [lo, hi).
  void StepRange(i64 lo, i64 hi, i64& first, i64& last) const {
    const i64 start = xMajor ? x0 : y0;
    const i64 s = xMajor ? sx : sy;
    if (s > 0) {
      first = lo - start;
      last = hi - start;
    } else {
      first = start - hi + 1;
      last = start - lo + 1;
    }
  }
};

// Rows of the filled ellipse inscribed in (l, t, r, b) whose pixel centres
// lie inside it, for rows rowLo..rowHi-1 (already within t..b-1); span per
// row as [xBegin, xEnd), empty when xBegin >= xEnd.
void EllipseRows(int l, int t, int r, int b, int rowLo, int rowHi, std::vector<int>& begins,
                 std::vector<int>& ends) {
  // Every row starts as the empty span [0, 0), so any row skipped below stays empty.
  begins.assign(std::max(0, rowHi - rowLo), 0);
  ends.assign(begins.size(), 0);
  if (r <= l || b <= t) return;
  using i128 = __int128;
  // A pixel is inside when its centre is. With k = 2x + 1 - l - r and v = 2y + 1 - t - b, that
  // means k²B² <= A²B² - v²A², which is rhs below. These products are formed in 128 bits.
  const i128 A = static_cast<i128>(r) - l;
  const i128 B = static_cast<i128>(b) - t;
  const i128 AB2 = A * A * B * B;
  const i64 sumX = static_cast<i64>(l) + r;
  for (int y = rowLo; y < rowHi; ++y) {
    const i128 v = static_cast<i128>(2) * y + 1 - t - b;
    const i128 rhs = AB2 - v * v * A * A;
    // A negative rhs means the row's centre line misses the ellipse, so the row stays empty.
    if (rhs < 0) continue;
    // Largest k with k^2 B^2 <= rhs and k of the parity of sumX - 1 (k =
    // |2x + 1 - l - r|).
    i64 k = static_cast<i64>(std::sqrt(static_cast<long double>(rhs) / static_cast<long double>(B * B)));
    while (static_cast<i128>(k + 1) * (k + 1) * B * B <= rhs) ++k;
    while (k > 0 && static_cast<i128>(k) * k * B * B > rhs) --k;
    // The root from sqrt is only a first guess; the two loops correct it to the exact largest k. k
    // then needs the parity of sumX - 1 so that x is whole. In box (0,0,4,4), row 0 has rhs = 112,
    // k = 2, lowered to 1, giving columns 1..2. Row 1 has rhs = 240 and k = 3, giving columns
    // 0..3.
    const bool wantOdd = (sumX % 2 == 0);
    if (((k % 2 != 0) != wantOdd)) --k;
    // An odd k forced below 0 means no pixel centre of this parity fits, so the row stays empty.
    if (k < 0) continue;
    // x runs over k' = -k..k in steps of 2 through x = (k' + sumX - 1) / 2.
    begins[y - rowLo] = static_cast<int>((sumX - 1 - k) / 2);
    ends[y - rowLo] = static_cast<int>((sumX - 1 + k) / 2 + 1);
  }
}

// Rows are clamped to the box and to the caller's range, so only rows a clip can show are
// computed. Each row adds one span, possibly empty.
CRgn FilledEllipse(int l, int t, int r, int b, int rowLo, int rowHi) {
  CRgn rgn;
  CRgn::Builder builder(rgn);
  rowLo = std::max(rowLo, t);
  rowHi = std::min(rowHi, b);
  std::vector<int> begins, ends;
  EllipseRows(l, t, r, b, rowLo, rowHi, begins, ends);
  for (int y = rowLo; y < rowHi; ++y) {
    const int pair[2] = {begins[y - rowLo], ends[y - rowLo]};
    builder.AddRow(y, pair, 1);
  }
  builder.Finish();
  return rgn;
}

// The one-pixel outline of the ellipse: its pixels with a 4-neighbour outside.
CRgn EllipseOutline(int l, int t, int r, int b, int rowLo, int rowHi) {
  // A pixel is inner when both row neighbours are in its row and the rows above and below cover
  // its column; the rest of the row is outline. In box (0,0,4,4), row 1 spans [0,4), row 0 spans
  // [1,3) and row 2 spans [0,4). Its inner part is therefore [1,3), so it adds [0,1) and [3,4).
  // Rows 0 and 3 each have an empty neighbour row and are all outline.
  CRgn rgn;
  CRgn::Builder builder(rgn);
  rowLo = std::max(rowLo, t);
  rowHi = std::min(rowHi, b);
  if (rowLo >= rowHi) return rgn;
  std::vector<int> begins, ends;
  // One extra row each side for the neighbour test.
  EllipseRows(l, t, r, b, std::max(t, rowLo - 1), std::min(b, rowHi + 1), begins, ends);
  // base is the first row computed, the index origin of begins and ends.
  const int base = std::max(t, rowLo - 1);
  auto span = [&](int y, int& a, int& e) {
    // Rows outside the box or outside the computed range read as empty, which makes the box's top
    // and bottom rows all outline.
    if (y < t || y >= b || y - base < 0 || y - base >= static_cast<int>(begins.size())) {
      a = 0;
      e = 0;
      return;
    }
    a = begins[y - base];
    e = ends[y - base];
  };
  for (int y = rowLo; y < rowHi; ++y) {
    int a, e, ua, ue, da, de;
    span(y, a, e);
    if (a >= e) continue;
    span(y - 1, ua, ue);
    span(y + 1, da, de);
    int ia = a + 1, ie = e - 1;
    if (ua >= ue || da >= de) ia = ie = 0;  // a neighbour row is empty: all boundary
    else {
      ia = std::max({ia, ua, da});
      ie = std::min({ie, ue, de});
    }
    if (ia >= ie) {
      const int pair[2] = {a, e};
      builder.AddRow(y, pair, 1);
    } else {
      const int pairs[4] = {a, ia, ie, e};
      builder.AddRow(y, pairs, 2);
    }
  }
  builder.Finish();
  return rgn;
}

// Returns a minus b as a new region; neither input changes.
CRgn Subtract(const CRgn& a, const CRgn& b) {
  CRgn out;
  out.CombineRgn(&a, &b, RGN_DIFF);
  return out;
}

}  // namespace

// ---- construction -------------------------------------------------------------

CDC::CDC() : pen_(GetStockPen(BLACK_PEN)), brush_(GetStockBrush(WHITE_BRUSH)) {}

// Delegates first, so the stock black pen and white brush are in place before the surface is set.
CDC::CDC(Surface* surface) : CDC() { surface_ = surface; }

CDC::~CDC() = default;

// The surface stays the caller's. Clearing the memory flag means a later SelectObject(nullptr)
// leaves it in place.
void CDC::Attach(Surface* surface) {
  surface_ = surface;
  memoryDC_ = false;
  bitmap_ = nullptr;
}

// other is not read. The DC draws on its own one-pixel surface until a bitmap is selected, and
// returns to that surface when the bitmap is deselected.
BOOL CDC::CreateCompatibleDC(CDC* other) {
  ownSurface_.Resize(1, 1);
  surface_ = &ownSurface_;
  bitmap_ = nullptr;
  memoryDC_ = true;
  return TRUE;
}

// Without a surface the drawing calls here draw nothing, because each checks surface_ or meets an
// empty clip box; GetPixel then returns CLR_INVALID.
BOOL CDC::DeleteDC() {
  surface_ = nullptr;
  bitmap_ = nullptr;
  memoryDC_ = false;
  return TRUE;
}

// Only the pointer is kept, so the bitmap must outlive its selection. The previous bitmap is
// returned, or null for none. Selecting null on a memory DC returns it to its own surface; on an
// attached DC, null changes nothing.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* previous = bitmap_;
  if (bitmap == nullptr) {
    if (memoryDC_) {
      surface_ = &ownSurface_;
      bitmap_ = nullptr;
    }
    return previous;
  }
  // On an attached DC this also moves drawing from the attached surface to the bitmap.
  bitmap_ = bitmap;
  surface_ = &bitmap->GetSurface();
  return previous;
}

CPen* CDC::SelectObject(CPen* pen) {
  // A null pen is refused: the current pen stays and null is returned, not the previous pen. Only
  // the pointer is kept.
  if (pen == nullptr) return nullptr;
  CPen* previous = pen_;
  pen_ = pen;
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  // Same rules as for pens: null is refused, and the brush must outlive its selection.
  if (brush == nullptr) return nullptr;
  CBrush* previous = brush_;
  brush_ = brush;
  return previous;
}

BOOL CDC::SelectStockObject(int index) {
  // Pen indexes are checked first, so an index equal to one of them never selects a brush. An
  // index neither accepts returns FALSE and changes nothing.
  if (index == BLACK_PEN || index == WHITE_PEN || index == NULL_PEN) {
    pen_ = GetStockPen(index);
    return TRUE;
  }
  if (CBrush* b = GetStockBrush(index)) {
    brush_ = b;
    return TRUE;
  }
  return FALSE;
}

int CDC::SetROP2(int mode) {
  const int previous = rop2_;
  // An out-of-range mode is ignored, yet the current mode is still returned.
  if (mode >= 1 && mode <= 16) rop2_ = mode;
  return previous;
}

int CDC::SetPolyFillMode(int mode) {
  const int previous = polyFillMode_;
  // Any value other than WINDING selects ALTERNATE.
  polyFillMode_ = (mode == WINDING) ? WINDING : ALTERNATE;
  return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  const COLORREF previous = bkColor_;
  bkColor_ = color;
  return previous;
}

// ---- coordinates ----------------------------------------------------------------

CPoint CDC::SetViewportOrg(int x, int y) {
  const CPoint previous = viewportOrg_;
  viewportOrg_ = CPoint(x, y);
  return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  const CPoint previous = viewportOrg_;
  viewportOrg_ = CPoint(viewportOrg_.x + dx, viewportOrg_.y + dy);
  return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  const CPoint previous = windowOrg_;
  windowOrg_ = CPoint(x, y);
  return previous;
}

CPoint CDC::ToDevice(int x, int y) const {
  // With window origin (10, 0) and viewport origin (0, 5), logical (12, 3) becomes device (2, 8).
  return CPoint(x - windowOrg_.x + viewportOrg_.x, y - windowOrg_.y + viewportOrg_.y);
}

void CDC::LPtoDP(CPoint* points, int count) const {
  for (int k = 0; k < count; ++k) points[k] = ToDevice(points[k].x, points[k].y);
}

void CDC::LPtoDP(CRect* rect) const {
  // The corners are converted as they are, not normalized; callers that need order call
  // NormalizeRect.
  const CPoint a = ToDevice(rect->left, rect->top), b = ToDevice(rect->right, rect->bottom);
  rect->SetRect(a.x, a.y, b.x, b.y);
}

void CDC::DPtoLP(CPoint* points, int count) const {
  // The inverse of ToDevice, point by point.
  for (int k = 0; k < count; ++k)
    points[k] = CPoint(points[k].x + windowOrg_.x - viewportOrg_.x,
                       points[k].y + windowOrg_.y - viewportOrg_.y);
}

void CDC::DPtoLP(CRect* rect) const {
  CPoint p[2] = {rect->TopLeft(), rect->BottomRight()};
  DPtoLP(p, 2);
  rect->SetRect(p[0].x, p[0].y, p[1].x, p[1].y);
}

// ---- clipping ----------------------------------------------------------------------

CRect CDC::DeviceClipRect() const {
  // This is the box, in device pixels, that drawing may touch: the surface, cut by the clip
  // rectangle and by the clip region's bounding box. ForVisible applies the region's exact shape
  // row by row. Without a surface the box is empty, so callers draw nothing.
  if (surface_ == nullptr) return CRect();
  CRect r = surface_->Bounds();
  if (clipRect_) r.IntersectRect(r, *clipRect_);
  if (clipRgn_) {
    CRect box;
    clipRgn_->GetRgnBox(&box);
    r.IntersectRect(r, box);
  }
  return r;
}

template <class F>
void CDC::ForVisible(int y, int x0, int x1, F&& f) const {
  // f is called once per visible run of [x0, x1) in row y. With region spans {0,5, 8,12} and x0 =
  // 3, x1 = 10, it is called for [3,5) and [8,10).
  const CRect clip = DeviceClipRect();
  if (y < clip.top || y >= clip.bottom) return;
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right);
  if (x0 >= x1) return;
  if (!clipRgn_) {
    f(y, x0, x1);
    return;
  }
  // RowSpans gives the region's spans in row y as begin, end pairs.
  const std::span<const int> spans = clipRgn_->RowSpans(y);
  for (std::size_t k = 0; k < spans.size(); k += 2) {
    const int a = std::max(x0, spans[k]);
    const int b = std::min(x1, spans[k + 1]);
    if (a < b) f(y, a, b);
  }
}

int CDC::SelectClipRgn(const CRgn* region) {
  // Selecting a region, or none, also drops any rectangle from IntersectClipRect. The region is
  // copied and used as device coordinates; the origins are not applied to it. Null removes all
  // clipping and reports SIMPLEREGION.
  clipRect_.reset();
  if (region == nullptr) {
    clipRgn_.reset();
    return SIMPLEREGION;
  }
  clipRgn_.emplace();
  clipRgn_->CopyRgn(region);
  return clipRgn_->Kind();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  CRect r(left, top, right, bottom);
  // The rectangle is logical and is converted here. It narrows any earlier rectangle, and a
  // selected region still applies with it. The result is what GetClipBox reports afterwards.
  LPtoDP(&r);
  if (clipRect_) clipRect_->IntersectRect(*clipRect_, r);
  else {
    clipRect_ = r;
    // An empty or reversed rectangle is stored as the empty one, so it clips everything and later
    // intersections stay empty.
    if (r.IsRectEmpty()) clipRect_->SetRectEmpty();
  }
  CRect box;
  return GetClipBox(&box);
}

int CDC::GetClipBox(CRect* rect) const {
  // The kind is NULLREGION when nothing is visible and SIMPLEREGION for a plain box; with a region
  // it is the kind of the region cut to the box. The box comes back in logical coordinates, but an
  // empty one is left as all zeros rather than converted.
  CRect r = DeviceClipRect();
  int kind = r.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
  if (clipRgn_ && !r.IsRectEmpty()) {
    CRgn visible;
    visible.CreateRectRgnIndirect(r);
    visible.CombineRgn(&visible, &*clipRgn_, RGN_AND);
    visible.GetRgnBox(&r);
    kind = visible.Kind();
  }
  if (r.IsRectEmpty()) r.SetRectEmpty();
  else DPtoLP(&r);
  if (rect != nullptr) *rect = r;
  return kind;
}

BOOL CDC::PtVisible(int x, int y) const {
  // A one-pixel run goes through ForVisible, so the clip region's shape counts, not just its box.
  const CPoint d = ToDevice(x, y);
  BOOL visible = FALSE;
  ForVisible(d.y, d.x, d.x + 1, [&](int, int, int) { visible = TRUE; });
  return visible;
}

// ---- pixels --------------------------------------------------------------------------

COLORREF CDC::GetPixel(int x, int y) const {
  const CPoint d = ToDevice(x, y);
  // Outside the clip, outside the surface or without a surface the result is CLR_INVALID.
  if (!PtVisible(x, y)) return CLR_INVALID;
  return surface_->GetPixel(d.x, d.y);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
  const CPoint d = ToDevice(x, y);
  if (!PtVisible(x, y)) return FALSE;
  surface_->SetPixel(d.x, d.y, color);
  return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  // Returns the colour as stored, its high byte cleared, or CLR_INVALID when the point is clipped.
  return SetPixelV(x, y, color) ? (color & 0x00FFFFFF) : CLR_INVALID;
}

// ---- spans ---------------------------------------------------------------------------

void CDC::FillSpan(int y, int x0, int x1, COLORREF color) {
  // Writes the colour directly, whatever the ROP2 mode, in the surface's blue, green, red byte
  // order.
  ForVisible(y, x0, x1, [&](int row, int a, int b) {
    BYTE* p = surface_->Row(row) + 3 * static_cast<std::size_t>(a);
    const BYTE bl = GetBValue(color), gr = GetGValue(color), rd = GetRValue(color);
    for (int x = a; x < b; ++x, p += 3) {
      p[0] = bl;
      p[1] = gr;
      p[2] = rd;
    }
  });
}

// R2_COPYPEN uses the plain fill and R2_NOP writes nothing. XOR and NOT have their own loops;
// every other mode goes through Rop2Byte byte by byte.
void CDC::Rop2Span(int y, int x0, int x1, COLORREF color) {
  if (rop2_ == R2_COPYPEN) {
    FillSpan(y, x0, x1, color);
    return;
  }
  if (rop2_ == R2_NOP) return;
  const int mode = rop2_;
  // The pen's bytes follow the pixel's order, so k % 3 picks the matching channel. XOR with
  // RGB(255, 0, 0) turns a red byte of 30 into 225.
  const BYTE pen[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  ForVisible(y, x0, x1, [&](int row, int a, int b) {
    BYTE* p = surface_->Row(row) + 3 * static_cast<std::size_t>(a);
    const std::size_t n = 3 * static_cast<std::size_t>(b - a);
    if (mode == R2_XORPEN) {
      for (std::size_t k = 0; k < n; ++k) p[k] ^= pen[k % 3];
    } else if (mode == R2_NOT) {
      for (std::size_t k = 0; k < n; ++k) p[k] = static_cast<BYTE>(~p[k]);
    } else {
      for (std::size_t k = 0; k < n; ++k) p[k] = Rop2Byte(mode, pen[k % 3], p[k]);
    }
  });
}

void CDC::PaintRegion(const CRgn& deviceRegion, COLORREF color, bool useRop2) {
  if (surface_ == nullptr) return;
  // The region must already be in device coordinates. ForEachSpanIn is given the clip box, and
  // each span still passes through ForVisible, which applies the clip region's shape.
  deviceRegion.ForEachSpanIn(DeviceClipRect(), [&](int y, int a, int b) {
    if (useRop2) Rop2Span(y, a, b, color);
    else FillSpan(y, a, b, color);
  });
}

// ---- filling -------------------------------------------------------------------------

void CDC::FillRect(const CRect* rect, CBrush* brush) {
  // Fills with the brush's colour whatever the ROP2 mode. The rectangle is not normalized, so a
  // reversed one fills nothing; a hollow brush fills nothing.
  if (rect == nullptr || brush == nullptr || brush->IsHollow() || surface_ == nullptr) return;
  CRect d = *rect;
  LPtoDP(&d);
  const CRect clip = DeviceClipRect();
  for (int y = std::max(d.top, clip.top); y < std::min(d.bottom, clip.bottom); ++y)
    FillSpan(y, d.left, d.right, brush->Color());
}

void CDC::FillSolidRect(const CRect* rect, COLORREF color) {
  CBrush brush(color);
  FillRect(rect, &brush);
}

// cx and cy are the width and height from (x, y).
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, color);
}

BOOL CDC::FillRgn(const CRgn* region, CBrush* brush) {
  if (region == nullptr || brush == nullptr) return FALSE;
  if (brush->IsHollow()) return TRUE;
  // The region is logical. It is copied and shifted by ToDevice(0, 0), the offset every logical
  // point gets. A hollow brush draws nothing but still succeeds.
  CRgn device;
  device.CopyRgn(region);
  const CPoint o = ToDevice(0, 0);
  device.OffsetRgn(o.x, o.y);
  PaintRegion(device, brush->Color(), false);
  return TRUE;
}

void CDC::InvertRect(const CRect* rect) {
  if (rect == nullptr || surface_ == nullptr) return;
  CRect d = *rect;
  LPtoDP(&d);
  // The mode is R2_NOT only for these spans and is restored after; the colour passed is unused
  // under R2_NOT.
  const int saved = rop2_;
  rop2_ = R2_NOT;
  const CRect clip = DeviceClipRect();
  for (int y = std::max(d.top, clip.top); y < std::min(d.bottom, clip.bottom); ++y)
    Rop2Span(y, d.left, d.right, 0);
  rop2_ = saved;
}

// ---- lines ---------------------------------------------------------------------------

void CDC::ThinLine(CPoint from, CPoint to, COLORREF color) {
  // The end point is left out, so joined segments paint a shared point once; a zero-length line
  // paints nothing. Only steps whose major coordinate falls in the clip are walked, so a long line
  // that is mostly off-surface costs only its visible part. The minor coordinate is still checked
  // per pixel.
  if (surface_ == nullptr) return;
  const LineWalk walk(from, to);
  if (walk.len == 0) return;
  const CRect clip = DeviceClipRect();
  if (clip.IsRectEmpty()) return;
  i64 first, last;
  if (walk.xMajor) walk.StepRange(clip.left, clip.right, first, last);
  else walk.StepRange(clip.top, clip.bottom, first, last);
  first = std::max<i64>(first, 0);
  last = std::min<i64>(last, walk.len);  // the end point is left out
  for (i64 i = first; i < last; ++i) {
    i64 x, y;
    walk.At(i, x, y);
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
    // Each pixel goes through Rop2Span, so the DC's ROP2 mode applies.
    Rop2Span(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1, color);
  }
}

// The stroke is the union of one capsule per segment: the pen's disc stamped at every step, both
// ends included. The walk is widened by reach, because a disc centred outside the clip can still
// reach into it. Each segment's row becomes one span from its leftmost to its rightmost covered
// pixel, cut to the clip box.
CRgn CDC::WideStroke(const CPoint* p, int count, bool closed) const {
  CRgn stroke;
  stroke.CreateEmpty();
  const PenShape shape(pen_->Width());
  const int reach = shape.reach;
  const CRect clip = DeviceClipRect();
  if (clip.IsRectEmpty() || count < 1) return stroke;
  // A closed path has count segments, the last one back to the first. An open path has count - 1
  // segments, at least one, so a single point gives one disc.
  const int segments = closed ? count : std::max(1, count - 1);
  for (int s = 0; s < segments; ++s) {
    const CPoint a = p[s];
    const CPoint b = (count == 1) ? p[0] : p[(s + 1) % count];
    const LineWalk walk(a, b);
    // Rows of this segment's capsule within the clip.
    const i64 yLo = std::max<i64>(std::min(a.y, b.y) - static_cast<i64>(reach), clip.top);
    const i64 yHi = std::min<i64>(std::max(a.y, b.y) + static_cast<i64>(reach) + 1, clip.bottom);
    if (yLo >= yHi) continue;
    // INT64_MAX and INT64_MIN mark rows that no disc has reached yet.
    std::vector<i64> lo(static_cast<std::size_t>(yHi - yLo), INT64_MAX), hi(lo.size(), INT64_MIN);
    i64 first, last;
    if (walk.xMajor) walk.StepRange(clip.left - reach, clip.right + reach, first, last);
    else walk.StepRange(clip.top - reach, clip.bottom + reach, first, last);
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, walk.len + 1);  // a wide stroke covers both ends
    for (i64 i = first; i < last; ++i) {
      i64 cx, cy;
      walk.At(i, cx, cy);
      for (int dy = -reach; dy <= reach; ++dy) {
        const i64 y = cy + dy;
        if (y < yLo || y >= yHi) continue;
        const int l = shape.lo[dy + reach], h = shape.hi[dy + reach];
        if (l > h) continue;
        const std::size_t k = static_cast<std::size_t>(y - yLo);
        lo[k] = std::min(lo[k], cx + l);
        hi[k] = std::max(hi[k], cx + h + 1);
      }
    }
    CRgn capsule;
    CRgn::Builder builder(capsule);
    for (std::size_t k = 0; k < lo.size(); ++k) {
      if (lo[k] >= hi[k]) continue;
      const int pair[2] = {static_cast<int>(std::max<i64>(lo[k], clip.left)),
                           static_cast<int>(std::min<i64>(hi[k], clip.right))};
      builder.AddRow(static_cast<int>(yLo + static_cast<i64>(k)), pair, 1);
    }
    builder.Finish();
    // The union paints a pixel where segments overlap only once, which matters for XOR modes.
    stroke.CombineRgn(&stroke, &capsule, RGN_OR);
  }
  return stroke;
}

void CDC::StrokePath(const CPoint* p, int count, bool closed) {
  // A null pen or fewer than two points draws nothing. Thin segments each leave out their end, so
  // a shared vertex is painted once, by the segment it starts, and an open path's last point is
  // not painted. Wide pens paint one combined region.
  if (pen_->IsNull() || count < 2) return;
  if (pen_->Width() <= 1) {
    for (int s = 0; s + 1 < count; ++s) ThinLine(p[s], p[s + 1], pen_->Color());
    if (closed) ThinLine(p[count - 1], p[0], pen_->Color());
    return;
  }
  PaintRegion(WideStroke(p, count, closed), pen_->Color(), true);
}

CPoint CDC::MoveTo(int x, int y) {
  // The current position is kept in logical coordinates.
  const CPoint previous = current_;
  current_ = CPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  // Both ends are converted at call time, so origin changes made after MoveTo apply to the start
  // too.
  const CPoint path[2] = {ToDevice(current_.x, current_.y), ToDevice(x, y)};
  StrokePath(path, 2, false);
  current_ = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
  // The points are copied before conversion, so the caller's array is untouched; fewer than two
  // points fails.
  if (points == nullptr || count < 2) return FALSE;
  std::vector<CPoint> d(points, points + count);
  LPtoDP(d.data(), count);
  StrokePath(d.data(), count, false);
  return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count) {
  if (points == nullptr || count < 2) return FALSE;
  std::vector<CPoint> d(points, points + count);
  LPtoDP(d.data(), count);
  CRgn stroke;
  stroke.CreateEmpty();
  if (!pen_->IsNull() && pen_->Width() > 1) stroke = WideStroke(d.data(), count, true);
  // The fill minus the wide stroke is painted first, then the stroke, so no pixel gets both
  // colours. With a thin pen the stroke region stays empty and the outline is drawn over the fill.
  if (!brush_->IsHollow()) {
    CRgn fill;
    fill.CreatePolygonRgn(d.data(), count, polyFillMode_);
    PaintRegion(Subtract(fill, stroke), brush_->Color(), true);
  }
  if (!pen_->IsNull() && pen_->Width() > 1) PaintRegion(stroke, pen_->Color(), true);
  else StrokePath(d.data(), count, true);
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  CRect d(left, top, right, bottom);
  LPtoDP(&d);
  d.NormalizeRect();
  // A box with no width or height after normalizing draws nothing but succeeds.
  if (surface_ == nullptr || d.IsRectEmpty()) return TRUE;
  if (pen_->IsNull()) {
    // Without a pen the filled area is one pixel smaller each way.
    if (!brush_->IsHollow()) {
      CRgn fill;
      // Without a pen the fill loses its last column and row: box (0,0,4,3) fills columns 0..2 and
      // rows 0..1.
      fill.CreateRectRgn(d.left, d.top, d.right - 1, d.bottom - 1);
      PaintRegion(fill, brush_->Color(), true);
    }
    return TRUE;
  }
  // right and bottom are exclusive, so the path runs through the last pixels inside the box; a
  // wide pen's discs are centred on those edge pixels.
  const CPoint path[4] = {CPoint(d.left, d.top), CPoint(d.right - 1, d.top),
                          CPoint(d.right - 1, d.bottom - 1), CPoint(d.left, d.bottom - 1)};
  CRgn stroke;
  if (pen_->Width() > 1) {
    stroke = WideStroke(path, 4, true);
  } else {
    CRgn inner;
    stroke.CreateRectRgnIndirect(d);
    // The thin outline is the box minus the box shrunk by one pixel. Box (0,0,4,3) loses
    // (1,1,3,2), which leaves 10 of its 12 pixels.
    inner.CreateRectRgn(d.left + 1, d.top + 1, d.right - 1, d.bottom - 1);
    stroke.CombineRgn(&stroke, &inner, RGN_DIFF);
  }
  if (!brush_->IsHollow()) {
    CRgn fill;
    fill.CreateRectRgnIndirect(d);
    // The interior fill skips the stroke's pixels, so each pixel is painted once.
    PaintRegion(Subtract(fill, stroke), brush_->Color(), true);
  }
  PaintRegion(stroke, pen_->Color(), true);
  return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  CRect d(left, top, right, bottom);
  LPtoDP(&d);
  d.NormalizeRect();
  if (surface_ == nullptr || d.IsRectEmpty()) return TRUE;
  const CRect clip = DeviceClipRect();
  if (clip.IsRectEmpty()) return TRUE;
  // A null pen fills the ellipse of a box one pixel smaller each way, as Rectangle does.
  if (pen_->IsNull()) {
    if (!brush_->IsHollow())
      PaintRegion(FilledEllipse(d.left, d.top, d.right - 1, d.bottom - 1, clip.top, clip.bottom),
                  brush_->Color(), true);
    return TRUE;
  }
  CRgn stroke;
  const int w = pen_->Width();
  if (w <= 1) {
    stroke = EllipseOutline(d.left, d.top, d.right, d.bottom, clip.top, clip.bottom);
  } else {
    // A ring of the pen's width centred on the outline.
    const int grow = w / 2;
    const CRect outer(d.left - grow, d.top - grow, d.right + grow, d.bottom + grow);
    stroke = FilledEllipse(outer.left, outer.top, outer.right, outer.bottom, clip.top, clip.bottom);
    const CRect inner(outer.left + w, outer.top + w, outer.right - w, outer.bottom - w);
    if (!inner.IsRectEmpty()) {
      const CRgn hole =
          FilledEllipse(inner.left, inner.top, inner.right, inner.bottom, clip.top, clip.bottom);
      stroke = Subtract(stroke, hole);
    }
  }
  if (!brush_->IsHollow()) {
    // The fill is the ellipse of the box itself, minus whatever the stroke covers.
    const CRgn fill = FilledEllipse(d.left, d.top, d.right, d.bottom, clip.top, clip.bottom);
    PaintRegion(Subtract(fill, stroke), brush_->Color(), true);
  }
  PaintRegion(stroke, pen_->Color(), true);
  return TRUE;
}

// ---- bitmap transfers -------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
  // Only SRCCOPY, SRCINVERT, DSTINVERT, PATCOPY, BLACKNESS and WHITENESS are handled; any other
  // rop, or a non-positive size, returns FALSE without drawing.
  if (surface_ == nullptr || width <= 0 || height <= 0) return FALSE;
  const bool needsSource = rop == SRCCOPY || rop == SRCINVERT;
  if (!needsSource && rop != DSTINVERT && rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS)
    return FALSE;
  const CPoint d = ToDevice(x, y);
  if (!needsSource) {
    for (int row = 0; row < height; ++row) {
      const int dy = d.y + row;
      ForVisible(dy, d.x, d.x + width, [&](int yy, int a, int b) {
        BYTE* p = surface_->Row(yy) + 3 * static_cast<std::size_t>(a);
        const std::size_t n = 3 * static_cast<std::size_t>(b - a);
        if (rop == DSTINVERT) {
          for (std::size_t k = 0; k < n; ++k) p[k] = static_cast<BYTE>(~p[k]);
        } else {
          COLORREF c = rop == BLACKNESS ? RGB(0, 0, 0) : rop == WHITENESS ? RGB(255, 255, 255)
                                                                         : brush_->Color();
          // PATCOPY with a hollow brush leaves every span as it is.
          if (rop == PATCOPY && brush_->IsHollow()) return;
          const BYTE bgr[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
          for (std::size_t k = 0; k < n; ++k) p[k] = bgr[k % 3];
        }
      });
    }
    return TRUE;
  }
  if (src == nullptr || src->surface_ == nullptr) return FALSE;
  const Surface& from = *src->surface_;
  // The source corner goes through the source DC's own origins, not this DC's.
  const CPoint s = src->ToDevice(xSrc, ySrc);
  // Copy the source block first when both sides are the same surface.
  std::vector<BYTE> copy;
  // When source and destination share a surface, the source block is copied first, so an
  // overlapping move reads the original pixels.
  const bool same = &from == surface_;
  if (same) {
    copy.assign(static_cast<std::size_t>(width) * 3 * height, 0);
  }
  auto sourcePixel = [&](int sx, int sy) -> const BYTE* {
    if (!from.Contains(sx, sy)) return nullptr;
    return from.Row(sy) + 3 * static_cast<std::size_t>(sx);
  };
  if (same) {
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        if (const BYTE* q = sourcePixel(s.x + col, s.y + row))
          std::memcpy(&copy[(static_cast<std::size_t>(row) * width + col) * 3], q, 3);
  }
  for (int row = 0; row < height; ++row) {
    const int sy = s.y + row;
    if (sy < 0 || sy >= from.Height()) continue;
    // Columns whose source lies on the source surface.
    const int colLo = std::max(0, -s.x), colHi = std::min(width, from.Width() - s.x);
    if (colLo >= colHi) continue;
    ForVisible(d.y + row, d.x + colLo, d.x + colHi, [&](int yy, int a, int b) {
      BYTE* p = surface_->Row(yy) + 3 * static_cast<std::size_t>(a);
      const int col = a - d.x;
      const BYTE* q = same ? &copy[(static_cast<std::size_t>(row) * width + col) * 3]
                           : from.Row(sy) + 3 * static_cast<std::size_t>(s.x + col);
      const std::size_t n = 3 * static_cast<std::size_t>(b - a);
      // SRCINVERT XORs each source byte into the destination.
      if (rop == SRCCOPY) std::memcpy(p, q, n);
      else
        for (std::size_t k = 0; k < n; ++k) p[k] ^= q[k];
    });
  }
  return TRUE;
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                       int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                       UINT usage, DWORD rop) {
  // Only 24-bit uncompressed DIBs with SRCCOPY are drawn; anything else returns 0. usage is not
  // read. A negative biHeight marks a top-down DIB.
  if (surface_ == nullptr || bits == nullptr || info == nullptr || rop != SRCCOPY) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount != 24 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
    return 0;
  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  const bool bottomUp = h.biHeight > 0;
  const i64 dibWidth = h.biWidth;
  const i64 dibHeight = bottomUp ? h.biHeight : -static_cast<i64>(h.biHeight);
  // RowStride gives the byte distance between the starts of consecutive DIB rows.
  const i64 stride = RowStride(dibWidth);
  const BYTE* base = static_cast<const BYTE*>(bits);

  const CPoint d = ToDevice(xDest, yDest);
  const CRect clip = DeviceClipRect();
  const i64 colLo = std::max<i64>(0, static_cast<i64>(clip.left) - d.x);
  const i64 colHi = std::min<i64>(destWidth, static_cast<i64>(clip.right) - d.x);
  const i64 rowLo = std::max<i64>(0, static_cast<i64>(clip.top) - d.y);
  const i64 rowHi = std::min<i64>(destHeight, static_cast<i64>(clip.bottom) - d.y);
  // A fully clipped call still reports srcHeight, as a drawn one does.
  if (colLo >= colHi || rowLo >= rowHi) return srcHeight;

  // Nearest sampling: destination pixel centre j + 1/2 maps to source
  // position (j + 1/2) * src / dest, so column j reads source column
  // floor((2j + 1) * src / (2 * dest)).
  std::vector<i64> column(static_cast<std::size_t>(colHi - colLo));
  for (i64 j = colLo; j < colHi; ++j) {
    // With src 8 and dest 4, the columns read are 1, 3, 5 and 7; with src 4 and dest 8, each is
    // read twice (0, 0, 1, 1, ...). A column outside the DIB becomes -1, and its destination pixel
    // is left unchanged.
    const i64 sx = xSrc + (2 * j + 1) * static_cast<i64>(srcWidth) / (2 * static_cast<i64>(destWidth));
    column[static_cast<std::size_t>(j - colLo)] = (sx >= 0 && sx < dibWidth) ? sx : -1;
  }
  // Equal widths map columns one to one and in order, so when a run's first and last source
  // columns exist, every column between them does too, and one memcpy copies the run.
  const bool identity = srcWidth == destWidth;
  for (i64 j = rowLo; j < rowHi; ++j) {
    // Row k of the source rectangle counted from its top.
    const i64 k = (2 * j + 1) * static_cast<i64>(srcHeight) / (2 * static_cast<i64>(destHeight));
    // For a bottom-up DIB the rectangle's origin is its lower-left corner.
    const i64 memoryRow = bottomUp ? static_cast<i64>(ySrc) + srcHeight - 1 - k : ySrc + k;
    // In a bottom-up DIB with ySrc 0 and srcHeight 10, k = 0 reads memory row 9. Rows outside the
    // DIB are skipped.
    if (memoryRow < 0 || memoryRow >= dibHeight) continue;
    const BYTE* srcRow = base + memoryRow * stride;
    const int dy = static_cast<int>(d.y + j);
    ForVisible(dy, static_cast<int>(d.x + colLo), static_cast<int>(d.x + colHi),
               [&](int yy, int a, int b) {
                 BYTE* p = surface_->Row(yy) + 3 * static_cast<std::size_t>(a);
                 const i64 c0 = a - d.x - colLo, c1 = b - d.x - colLo;
                 if (identity && column[c0] >= 0 && column[c1 - 1] >= 0) {
                   std::memcpy(p, srcRow + 3 * column[c0], 3 * static_cast<std::size_t>(c1 - c0));
                   return;
                 }
                 for (i64 c = c0; c < c1; ++c, p += 3) {
                   const i64 sx = column[static_cast<std::size_t>(c)];
                   if (sx < 0) continue;
                   // The three bytes of each pixel are copied as they are, in the surface's own
                   // order.
                   const BYTE* q = srcRow + 3 * sx;
                   p[0] = q[0];
                   p[1] = q[1];
                   p[2] = q[2];
                 }
               });
  }
  return srcHeight;
}
