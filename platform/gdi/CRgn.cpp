// Regions as canonical band lists, polygon scan conversion and set operations.
#include "platform/gdi/CRgn.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// One polygon edge while it is active: x on the current row is
// q + r / dy exactly, with 0 <= r < dy.
struct ActiveEdge {
  // Worked example with dx = 3 and dy = 2: stepQ is 1 and stepR is 1. From x = 0, one Step gives q
  // 1, r 1, so x = 1.5 and Ceil is 2. The next Step gives r 2, which carries to q 3, r 0.
  std::int64_t q;
  std::int64_t r;
  std::int64_t dy;
  std::int64_t stepQ;  // floor(dx / dy)
  std::int64_t stepR;  // dx - stepQ * dy, in [0, dy)
  int yEnd;            // first row the edge no longer covers
  int direction;       // +1 when the edge runs down (y grows), -1 when up
  // Because r stays in [0, dy), adding one exactly when r is nonzero gives the ceiling of the true
  // x.
  std::int64_t Ceil() const { return q + (r > 0 ? 1 : 0); }
  void Step() {
    q += stepQ;
    r += stepR;
    // stepR is below dy, so one subtraction is enough to bring r back into [0, dy).
    if (r >= dy) {
      r -= dy;
      ++q;
    }
  }
};

// x is already the ceiling column, which the span rule uses directly.
struct Crossing {
  std::int64_t x;
  int direction;
};

struct EdgeStart {
  int yStart;
  ActiveEdge edge;
};

// C++ division truncates toward zero, so a negative inexact quotient is lowered by one. For
// example, -3 / 2 gives -1, which becomes -2, and the step remainder is then -3 + 4 = 1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

// Saturates a crossing to the 32-bit range before it goes into an int span list.
int ClampToInt(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

// The lists polygon scan conversion reuses from call to call: tile effects
// build one small region per cell, millions of times, on every thread of the
// row pool. Each thread has its own, reached through a plain pointer and
// freed by a thread-specific key when the thread ends. A thread_local object
// with a destructor would register that destructor on its first use, and
// the C library ends the process when the registration finds no memory; here
// a shortage is a std::bad_alloc the caller can report.
struct ScanScratch {
  std::vector<int> row;
  std::vector<EdgeStart> edges;
  std::vector<ActiveEdge> active;
  std::vector<Crossing> crossings;
  std::vector<int> spans;
};

pthread_key_t gScratchKey;
pthread_once_t gScratchKeyOnce = PTHREAD_ONCE_INIT;
// pthread_once runs MakeScratchKey only once, so a failed key creation makes every later Scratch
// call throw.
bool gScratchKeyMade = false;
// A raw pointer has no destructor, so first use registers nothing. The key's destructor frees the
// lists when the thread ends.
thread_local ScanScratch* tScratch = nullptr;

void MakeScratchKey() {
  gScratchKeyMade =
      pthread_key_create(&gScratchKey, [](void* scratch) { delete static_cast<ScanScratch*>(scratch); }) == 0;
}

ScanScratch& Scratch() {
  if (tScratch) return *tScratch;
  pthread_once(&gScratchKeyOnce, MakeScratchKey);
  if (!gScratchKeyMade) throw std::bad_alloc();
  auto* scratch = new ScanScratch;
  // The lists are tied to the key before the pointer is cached, so they are freed at thread end.
  // If tying fails, they are deleted here rather than leaked.
  if (pthread_setspecific(gScratchKey, scratch) != 0) {
    delete scratch;
    throw std::bad_alloc();
  }
  tScratch = scratch;
  return *scratch;
}

// Writes into out the boundaries of op(inA, inB) over two sorted span lists
// (pairs). op is one of RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
void CombineSpans(const int* a, std::size_t aCount, const int* b, std::size_t bCount, int mode,
                  std::vector<int>& out) {
  // Merges both boundary lists in ascending order. Each boundary flips membership in its list, and
  // x is emitted wherever op's result changes. For example, a = [0,10] and b = [5,15] with RGN_AND
  // give [5,10]. With RGN_OR, a = [0,5] and b = [5,10] give [0,10], because the result stays true
  // at 5 and touching spans come out joined.
  out.clear();
  std::size_t i = 0, j = 0;  // indices into the boundary lists
  bool inA = false, inB = false, inside = false;
  auto holds = [mode](bool x, bool y) {
    switch (mode) {
      case RGN_AND: return x && y;
      case RGN_OR: return x || y;
      case RGN_XOR: return x != y;
      // Any other mode acts as RGN_DIFF: in a and not in b.
      default: return x && !y;
    }
  };
  while (i < aCount || j < bCount) {
    int x;
    if (j >= bCount || (i < aCount && a[i] <= b[j])) x = a[i];
    else x = b[j];
    // Both loops consume every boundary equal to x before the result is tested, so a value shared
    // by both lists is handled once.
    while (i < aCount && a[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < bCount && b[j] == x) {
      inB = !inB;
      ++j;
    }
    const bool now = holds(inA, inB);
    if (now != inside) {
      out.push_back(x);
      inside = now;
    }
  }
}

}  // namespace

// ---- Builder ------------------------------------------------------------------

CRgn::Builder::Builder(CRgn& target) : target_(target) {
  // Every creation goes through a Builder, so constructing one empties the target and marks it
  // created. CreateEmpty relies on this alone.
  target_.bands_.clear();
  target_.xs_.clear();
  target_.rowIndex_.clear();
  target_.created_ = true;
}

void CRgn::Builder::AddRow(int y, const int* pairs, std::size_t spanCount) {
  AddBand(y, y + 1, pairs, spanCount);
}

void CRgn::Builder::AddBand(int top, int bottom, const int* pairs, std::size_t spanCount) {
  // Row ranges that are empty or inverted add nothing.
  if (bottom <= top) return;
  // Only the row list is used here. The polygon scan passes spans that live in a different scratch
  // list, so the input is never overwritten while it is read.
  std::vector<int>& row = Scratch().row;
  row.clear();
  for (std::size_t k = 0; k < spanCount; ++k) {
    const int x0 = pairs[2 * k];
    const int x1 = pairs[2 * k + 1];
    if (x1 <= x0) continue;
    // A span that touches or overlaps the previous one extends it; std::max keeps a contained span
    // from shrinking it. For example, [0,5] then [5,8] become [0,8].
    if (!row.empty() && row.back() >= x0) {
      row.back() = std::max(row.back(), x1);
    } else {
      row.push_back(x0);
      row.push_back(x1);
    }
  }
  // Rows with no pixels make no band, which keeps the no-empty-rows rule; gaps show as bands whose
  // top and bottom do not meet.
  if (row.empty()) return;
  auto& bands = target_.bands_;
  auto& xs = target_.xs_;
  if (!bands.empty()) {
    Band& last = bands.back();
    // A row range that continues the last band with identical spans only lowers that band's
    // bottom. For example, rows 3 and 4 with [2,6] become one band 3..5.
    if (last.bottom == top && last.spanEnd - last.spanBegin == row.size() &&
        std::equal(row.begin(), row.end(), xs.begin() + last.spanBegin)) {
      last.bottom = bottom;
      return;
    }
  }
  const auto begin = static_cast<std::uint32_t>(xs.size());
  xs.insert(xs.end(), row.begin(), row.end());
  bands.push_back(Band{top, bottom, begin, static_cast<std::uint32_t>(xs.size())});
}

void CRgn::Builder::Finish() { target_.BuildRowIndex(); }

void CRgn::BuildRowIndex() {
  rowIndex_.clear();
  if (bands_.empty()) return;
  // The row count is taken in long long so a span from a very negative top to a very positive
  // bottom cannot overflow.
  const long long rows = static_cast<long long>(bands_.back().bottom) - bands_.front().top;
  // The table is built only when its size stays within 8 entries per band plus 64. For example, 2
  // bands allow up to 80 rows; a larger spread leaves FindBand on binary search.
  if (rows > 8 * static_cast<long long>(bands_.size()) + 64) return;
  rowIndex_.assign(static_cast<std::size_t>(rows), -1);
  const int top = bands_.front().top;
  for (std::size_t k = 0; k < bands_.size(); ++k)
    for (int y = bands_[k].top; y < bands_[k].bottom; ++y)
      rowIndex_[static_cast<std::size_t>(y - top)] = static_cast<std::int32_t>(k);
}

// ---- creation -------------------------------------------------------------------

BOOL CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode) {
  // A null array with a positive count fails before the content is touched. Any other call empties
  // the region first, so fewer than 3 points leave it empty but created.
  if (count > 0 && points == nullptr) return FALSE;
  Builder builder(*this);
  if (count < 3) return TRUE;

  ScanScratch& scratch = Scratch();
  std::vector<EdgeStart>& edges = scratch.edges;
  edges.clear();
  for (int k = 0; k < count; ++k) {
    CPoint p = points[k];
    // Wrapping to point 0 closes the polygon.
    CPoint n = points[(k + 1) % count];
    if (p.y == n.y) continue;  // horizontal edges bound no row
    int direction = 1;
    // Edges are stored running downward. direction keeps the original sense for the winding count.
    if (p.y > n.y) {
      std::swap(p, n);
      direction = -1;
    }
    ActiveEdge e;
    e.dy = static_cast<std::int64_t>(n.y) - p.y;
    const std::int64_t dx = static_cast<std::int64_t>(n.x) - p.x;
    // The edge starts exactly at the upper endpoint's x and covers rows p.y to n.y - 1.
    e.q = p.x;
    e.r = 0;
    e.stepQ = FloorDiv(dx, e.dy);
    e.stepR = dx - e.stepQ * e.dy;
    e.yEnd = n.y;
    e.direction = direction;
    edges.push_back(EdgeStart{p.y, e});
  }
  if (edges.empty()) return TRUE;
  std::sort(edges.begin(), edges.end(),
            [](const EdgeStart& a, const EdgeStart& b) { return a.yStart < b.yStart; });

  const bool winding = fillMode == WINDING;
  std::vector<ActiveEdge>& active = scratch.active;
  std::vector<Crossing>& crossings = scratch.crossings;
  std::vector<int>& spans = scratch.spans;
  active.clear();
  std::size_t next = 0;
  std::int64_t y = edges.front().yStart;
  while (next < edges.size() || !active.empty()) {
    // When no edge is active, y jumps straight to the next edge start, skipping empty rows.
    if (active.empty()) y = edges[next].yStart;
    while (next < edges.size() && edges[next].yStart == y) active.push_back(edges[next++].edge);

    crossings.clear();
    for (const ActiveEdge& e : active) crossings.push_back(Crossing{e.Ceil(), e.direction});
    // Nearly sorted from row to row: insertion sort is linear in practice.
    for (std::size_t a = 1; a < crossings.size(); ++a) {
      Crossing c = crossings[a];
      std::size_t b = a;
      while (b > 0 && crossings[b - 1].x > c.x) {
        crossings[b] = crossings[b - 1];
        --b;
      }
      crossings[b] = c;
    }
    spans.clear();
    // With winding, a span opens where the running direction sum leaves zero and closes where it
    // returns to zero. For example, crossings 2(+1), 4(+1), 6(-1), 8(-1) give one span [2,8],
    // where alternate mode gives [2,4] and [6,8].
    if (winding) {
      int count = 0;
      for (std::size_t a = 0; a < crossings.size(); ++a) {
        const int before = count;
        count += crossings[a].direction;
        if (before == 0 && count != 0) spans.push_back(ClampToInt(crossings[a].x));
        else if (before != 0 && count == 0) spans.push_back(ClampToInt(crossings[a].x));
      }
    } else {
      // Crossings are paired in order; a trailing unpaired crossing adds nothing. Equal crossings
      // make empty spans, which AddBand drops.
      for (std::size_t a = 0; a + 1 < crossings.size(); a += 2) {
        spans.push_back(ClampToInt(crossings[a].x));
        spans.push_back(ClampToInt(crossings[a + 1].x));
      }
    }
    builder.AddRow(static_cast<int>(y), spans.data(), spans.size() / 2);

    // Edges whose yEnd is at or above the new row are dropped. The others are stepped one row.
    // Compacting in place keeps their order, so the crossings stay nearly sorted for the insertion
    // sort.
    ++y;
    std::size_t keep = 0;
    for (std::size_t a = 0; a < active.size(); ++a) {
      if (active[a].yEnd > y) {
        active[a].Step();
        active[keep++] = active[a];
      }
    }
    active.resize(keep);
  }
  builder.Finish();
  return TRUE;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  Builder builder(*this);
  // The swaps normalize the corners. A zero width or zero height still gives an empty region,
  // since AddBand drops both.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int pair[2] = {left, right};
  builder.AddBand(top, bottom, pair, 1);
  builder.Finish();
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const CRect& rect) {
  return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CRgn::CreateEmpty() {
  Builder builder(*this);
  return TRUE;
}

int CRgn::CopyRgn(const CRgn* other) {
  if (other == nullptr) return RGN_ERROR;
  // Copying onto itself keeps the content and only marks the region created.
  if (other != this) {
    bands_ = other->bands_;
    xs_ = other->xs_;
    rowIndex_ = other->rowIndex_;
  }
  created_ = true;
  return Kind();
}

BOOL CRgn::DeleteObject() {
  // Reports whether the region had been created before this call.
  const BOOL had = created_ ? TRUE : FALSE;
  bands_.clear();
  xs_.clear();
  rowIndex_.clear();
  created_ = false;
  return had;
}

// ---- set operations -----------------------------------------------------------

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  if (a == nullptr) return RGN_ERROR;
  // RGN_COPY is handled before b is checked, so b may be null for it.
  if (mode == RGN_COPY) return CopyRgn(a);
  if (b == nullptr || mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;

  // Work on copies so that either operand may be this region.
  const std::vector<Band> aBands = a->bands_, bBands = b->bands_;
  const std::vector<int> aXs = a->xs_, bXs = b->xs_;
  // This is constructed only after the copies are taken, because it empties this region.
  Builder builder(*this);
  std::vector<int> out;
  std::size_t i = 0, j = 0;
  const int* none = nullptr;
  // Sweep the row boundaries of both band lists.
  long long y = INT64_MIN;
  // Each pass emits one slice of rows in which neither operand changes band. top is the first row
  // at or after y where either list has a band, so every slice has at least one operand in it. For
  // example, a band 0..10 and b band 5..15 give the slices 0..5 (a alone), 5..10 (both) and 10..15
  // (b alone).
  while (i < aBands.size() || j < bBands.size()) {
    // Skip bands that end at or above y.
    while (i < aBands.size() && aBands[i].bottom <= y) ++i;
    while (j < bBands.size() && bBands[j].bottom <= y) ++j;
    if (i >= aBands.size() && j >= bBands.size()) break;
    long long top = INT64_MAX;
    if (i < aBands.size()) top = std::max<long long>(y, aBands[i].top);
    if (j < bBands.size()) top = std::min<long long>(top, std::max<long long>(y, bBands[j].top));
    const bool inA = i < aBands.size() && aBands[i].top <= top;
    const bool inB = j < bBands.size() && bBands[j].top <= top;
    long long bottom = INT64_MAX;
    if (inA) bottom = std::min<long long>(bottom, aBands[i].bottom);
    else if (i < aBands.size()) bottom = std::min<long long>(bottom, aBands[i].top);
    if (inB) bottom = std::min<long long>(bottom, bBands[j].bottom);
    else if (j < bBands.size()) bottom = std::min<long long>(bottom, bBands[j].top);

    // An operand with no band over the slice contributes an empty boundary list; the null pointer
    // is never read because its count is zero.
    const int* as = inA ? aXs.data() + aBands[i].spanBegin : none;
    const std::size_t ac = inA ? aBands[i].spanEnd - aBands[i].spanBegin : 0;
    const int* bs = inB ? bXs.data() + bBands[j].spanBegin : none;
    const std::size_t bc = inB ? bBands[j].spanEnd - bBands[j].spanBegin : 0;
    CombineSpans(as, ac, bs, bc, mode, out);
    // AddBand drops slices whose result is empty and merges equal neighbours, so the result keeps
    // the canonical form.
    builder.AddBand(static_cast<int>(top), static_cast<int>(bottom), out.data(), out.size() / 2);
    y = bottom;
  }
  builder.Finish();
  return Kind();
}

BOOL CRgn::EqualRgn(const CRgn* other) const {
  if (other == nullptr) return FALSE;
  // Equal pixel sets have identical canonical bands, so comparing the stored lists is enough.
  // Counts are checked first so that std::equal never runs past the other list.
  if (bands_.size() != other->bands_.size()) return FALSE;
  for (std::size_t k = 0; k < bands_.size(); ++k) {
    const Band& p = bands_[k];
    const Band& q = other->bands_[k];
    if (p.top != q.top || p.bottom != q.bottom || p.spanEnd - p.spanBegin != q.spanEnd - q.spanBegin)
      return FALSE;
    if (!std::equal(xs_.begin() + p.spanBegin, xs_.begin() + p.spanEnd,
                    other->xs_.begin() + q.spanBegin))
      return FALSE;
  }
  return TRUE;
}

int CRgn::OffsetRgn(int dx, int dy) {
  // Shifting every value keeps the lists sorted. The row table is relative to the first band's
  // top, so it stays valid.
  for (Band& b : bands_) {
    b.top += dy;
    b.bottom += dy;
  }
  for (int& x : xs_) x += dx;
  return Kind();
}

// ---- queries --------------------------------------------------------------------

const CRgn::Band* CRgn::SearchBand(int y) const {
  // upper_bound finds the first band starting below y, so the band before it is the last one
  // starting at or above y. y lies in that band only if it is above the band's bottom; otherwise y
  // is in a gap.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](int v, const Band& b) { return v < b.top; });
  if (it == bands_.begin()) return nullptr;
  --it;
  return y < it->bottom ? &*it : nullptr;
}

BOOL CRgn::RectInRegion(const CRect& rect) const {
  CRect r = rect;
  r.NormalizeRect();
  if (r.IsRectEmpty()) return FALSE;
  for (const Band& b : bands_) {
    // Bands are sorted by row, so the loop stops at the first band below the rectangle.
    if (b.bottom <= r.top) continue;
    if (b.top >= r.bottom) break;
    // Half-open intervals overlap when each starts before the other ends. For example, span [5,10)
    // and a rectangle with left 10 do not meet.
    for (std::uint32_t k = b.spanBegin; k < b.spanEnd; k += 2)
      if (xs_[k] < r.right && xs_[k + 1] > r.left) return TRUE;
  }
  return FALSE;
}

int CRgn::GetRgnBox(CRect* rect) const {
  if (rect == nullptr) return RGN_ERROR;
  if (bands_.empty()) {
    rect->SetRectEmpty();
    return NULLREGION;
  }
  int left = INT32_MAX, right = INT32_MIN;
  for (const Band& b : bands_) {
    // Spans in a band are sorted and every stored band holds at least one span, so its first and
    // last boundaries are its left and right extremes.
    left = std::min(left, xs_[b.spanBegin]);
    right = std::max(right, xs_[b.spanEnd - 1]);
  }
  rect->SetRect(left, bands_.front().top, right, bands_.back().bottom);
  return Kind();
}

int CRgn::Kind() const {
  if (bands_.empty()) return NULLREGION;
  // One band with a single span is a rectangle.
  if (bands_.size() == 1 && bands_[0].spanEnd - bands_[0].spanBegin == 2) return SIMPLEREGION;
  return COMPLEXREGION;
}

long long CRgn::SpanCount() const {
  long long n = 0;
  // For example, a band over rows 3..5 with 2 spans counts 4.
  for (const Band& b : bands_) n += static_cast<long long>(b.bottom - b.top) * ((b.spanEnd - b.spanBegin) / 2);
  return n;
}

long long CRgn::PixelCount() const {
  long long n = 0;
  for (const Band& b : bands_) {
    long long w = 0;
    for (std::uint32_t k = b.spanBegin; k < b.spanEnd; k += 2) w += static_cast<long long>(xs_[k + 1]) - xs_[k];
    n += w * (b.bottom - b.top);
  }
  return n;
}

std::span<const int> CRgn::RowSpans(int y) const {
  const Band* band = FindBand(y);
  if (band == nullptr) return {};
  // The span points into the region's own storage and is valid only until the region changes.
  return std::span<const int>(xs_.data() + band->spanBegin, band->spanEnd - band->spanBegin);
}
