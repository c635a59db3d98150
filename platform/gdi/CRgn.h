// A region: a set of pixels stored as rows of half-open spans [xBegin, xEnd),
// rows with identical spans grouped into bands. Polygon regions come from the
// classic edge-table scan conversion with exact integer arithmetic: pixel
// (x, y) is sampled at the integer point (x, y); on each row the region holds
// columns ceil(xLeft) to ceil(xRight) - 1 of every inside span, and an edge
// covers rows ymin to ymax - 1. Points on left and top edges are in, points on
// right and bottom edges are out, so polygons that share an edge never share a
// pixel and an integer translation moves the pixel set exactly.
//
// The stored form is canonical (no empty rows, spans sorted and disjoint and
// not touching, equal adjacent rows merged), so equal pixel sets compare equal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Types.h"

// Fill modes of polygon regions.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Combine modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Region kinds returned by CombineRgn, GetRgnBox and OffsetRgn.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class CRgn {
 public:
  // Rows top to bottom - 1 share the spans xs[spanBegin .. spanEnd), stored as
  // pairs (xBegin, xEnd).
  struct Band {
    int top;
    int bottom;
    std::uint32_t spanBegin;
    std::uint32_t spanEnd;
  };

  CRgn() = default;

  // ---- creation (each replaces the current content) ----------------------
  // Fewer than 3 points gives an empty region. fillMode is ALTERNATE (even-odd)
  // or WINDING (non-zero); anything else counts as ALTERNATE. TRUE unless
  // points is null with a positive count.
  BOOL CreatePolygonRgn(const CPoint* points, int count, int fillMode);
  // Rectangle with right and bottom exclusive; an empty rectangle gives an
  // empty region.
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const CRect& rect);
  // Makes an empty region that CombineRgn can write into.
  BOOL CreateEmpty();
  // Same content as other.
  int CopyRgn(const CRgn* other);
  // Forgets the content; the region is no longer created.
  BOOL DeleteObject();
  // Non-null once created (for code that checks whether a region exists).
  const void* GetSafeHandle() const { return created_ ? this : nullptr; }

  // ---- set operations ------------------------------------------------------
  // this := a op b (b is ignored for RGN_COPY). Either operand may be this.
  // Returns the kind of the result.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  BOOL EqualRgn(const CRgn* other) const;
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(CPoint offset) { return OffsetRgn(offset.x, offset.y); }

  // ---- queries -------------------------------------------------------------
  // O(log spans of the row) with the row table, else O(log bands) more.
  BOOL PtInRegion(int x, int y) const {
    const Band* band = FindBand(y);
    if (band == nullptr) return FALSE;
    // Inside when an odd number of span boundaries lie at or left of x.
    const int* first = xs_.data() + band->spanBegin;
    const int* last = xs_.data() + band->spanEnd;
    std::size_t below = 0;
    if (last - first <= 8) {
      while (first + below < last && first[below] <= x) ++below;
    } else {
      below = static_cast<std::size_t>(std::upper_bound(first, last, x) - first);
    }
    return (below & 1) ? TRUE : FALSE;
  }
  BOOL PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }
  // Does any pixel of rect lie in the region?
  BOOL RectInRegion(const CRect& rect) const;
  // Bounding box (right and bottom exclusive; all zero when empty); returns
  // the kind.
  int GetRgnBox(CRect* rect) const;
  int Kind() const;
  bool IsEmpty() const { return bands_.empty(); }
  // Number of spans over all rows (a band of k rows counts k times).
  long long SpanCount() const;
  long long PixelCount() const;

  // ---- walking -------------------------------------------------------------
  const std::vector<Band>& Bands() const { return bands_; }
  const std::vector<int>& SpanXs() const { return xs_; }
  // Spans of row y as pairs (xBegin, xEnd, xBegin, xEnd, ...); empty when the
  // row holds nothing.
  std::span<const int> RowSpans(int y) const;
  // Calls f(y, xBegin, xEnd) for every span, rows top to bottom, spans left to
  // right.
  template <class F>
  void ForEachSpan(F&& f) const {
    for (const Band& b : bands_)
      for (int y = b.top; y < b.bottom; ++y)
        for (std::uint32_t i = b.spanBegin; i < b.spanEnd; i += 2) f(y, xs_[i], xs_[i + 1]);
  }
  // Same, limited to the rows and columns of clip.
  template <class F>
  void ForEachSpanIn(const CRect& clip, F&& f) const {
    for (const Band& b : bands_) {
      if (b.bottom <= clip.top) continue;
      if (b.top >= clip.bottom) break;
      const int y0 = b.top > clip.top ? b.top : clip.top;
      const int y1 = b.bottom < clip.bottom ? b.bottom : clip.bottom;
      for (int y = y0; y < y1; ++y)
        for (std::uint32_t i = b.spanBegin; i < b.spanEnd; i += 2) {
          const int x0 = xs_[i] > clip.left ? xs_[i] : clip.left;
          const int x1 = xs_[i + 1] < clip.right ? xs_[i + 1] : clip.right;
          if (x0 < x1) f(y, x0, x1);
        }
    }
  }

  // Builds a region from rows already in order: for each row y (ascending),
  // its sorted, disjoint spans. Used by the set operations and the scan
  // converter; merges equal adjacent rows.
  class Builder {
   public:
    explicit Builder(CRgn& target);
    // spanCount spans of row y as pairs (2 x spanCount ints); rows must come
    // in ascending order, spans sorted and non-overlapping (touching spans
    // are joined).
    void AddRow(int y, const int* pairs, std::size_t spanCount);
    // The same spans for rows top to bottom - 1.
    void AddBand(int top, int bottom, const int* pairs, std::size_t spanCount);
    // Completes the region (and its row table for fast PtInRegion).
    void Finish();

   private:
    CRgn& target_;
  };

 private:
  const Band* FindBand(int y) const {
    if (bands_.empty()) return nullptr;
    if (!rowIndex_.empty()) {
      const long long row = static_cast<long long>(y) - bands_.front().top;
      if (row < 0 || row >= static_cast<long long>(rowIndex_.size())) return nullptr;
      const std::int32_t k = rowIndex_[static_cast<std::size_t>(row)];
      return k < 0 ? nullptr : &bands_[static_cast<std::size_t>(k)];
    }
    return SearchBand(y);
  }
  const Band* SearchBand(int y) const;
  void BuildRowIndex();

  std::vector<Band> bands_;
  std::vector<int> xs_;
  // Band number per row from the first band's top (-1 for rows in no band),
  // kept when the bands are dense enough that it costs little memory; else
  // rows are found by binary search.
  std::vector<std::int32_t> rowIndex_;
  bool created_ = false;
};
