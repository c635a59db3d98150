// Glass cells and the square pyramid. GlassEffect (triangles), GlassEffect2
// (diamonds) and GlassEffect3 (hexagons) (w, l): bands of cells 2w wide;
// each cell gathers a window of basePixels (completed by reflection through
// the cell's centre column and the band's start row), sorts each channel,
// and paints its two polygons with the sorted values, the first forwards and
// the second backwards, by each pixel's running number in the paint box.
// GlassPyramid (a, b, c, d): diamonds of a x b split into four faces at the
// apex (c, d); each face collects its pixels of basePixels, sorts them per
// channel and paints the lower faces from the bottom up and the upper faces
// from the top down. One row frame per band (step l, or b / 2). Polygon
// membership is the region rule, read from the regions' row spans. Sorting
// counts bytes, which gives the same bytes as any sort. The rules run over a
// pair of pixel blocks (GlassCells.h), so the dialog previews compute their
// regions with them. Bands run on every core: a band paints only pixels that
// no later band paints (the serial pass's last writer), and a glass band
// whose first cell fills every slot owes nothing to the cells before it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GlassCells.h"
#include "platform/gdi/CRgn.h"

namespace {

// Slack after every sorted buffer: SortBytes writes each run of equal bytes
// 16 at a time and may write up to 16 bytes past the count.
constexpr std::size_t kSortSlack = 16;

// Sorts count bytes ascending by counting them. Each value's run is written
// as one unconditional 16-byte store (longer runs loop), so the walk over the
// values has no branch that depends on the data for runs of up to 16.
void SortBytes(BYTE* a, int count) {
  std::uint16_t histogram[256] = {};
  int lo = 255, hi = 0;
  for (int i = 0; i < count; ++i) {
    const int v = a[i];
    ++histogram[v];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  BYTE* out = a;
  for (int v = lo; v <= hi; ++v) {
    const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<std::uint64_t>(v);
    const int run = histogram[v];
    for (int k = 0; k < run || k == 0; k += 16) {
      std::memcpy(out + k, &pattern, 8);
      std::memcpy(out + k + 8, &pattern, 8);
    }
    out += run;
  }
}

// Sets tags[x - left] = tag for the pixels of row y of the region whose
// columns lie in left .. right - 1.
void TagRow(const CRgn& region, int y, int left, int right, BYTE tag, BYTE* tags) {
  const std::span<const int> spans = region.RowSpans(y);
  for (std::size_t i = 0; i + 1 < spans.size(); i += 2) {
    const int x0 = std::max(spans[i], left), x1 = std::min(spans[i + 1], right);
    if (x0 < x1) std::memset(tags + (x0 - left), tag, static_cast<std::size_t>(x1 - x0));
  }
}

// The layout of one glass effect, from the band start r0 and the cell's
// centre column X.
struct GlassLayout {
  int firstBand;
  int bandStep;
  int windowBelow;  // window rows r0 - windowBelow .. r0 + windowAbove - 1
  int windowAbove;
  int paintRows;    // paint rows r0 .. r0 + paintRows - 1
  int vertexCount;
  // Vertices of polygon 1 and polygon 2 of the cell.
  void (*polygons)(int w, int l, int X, int r0, CPoint* first, CPoint* second);
};

// Whether position p of an axis 0 .. size - 1, or its mirror image through
// centre, lies on the axis: a window slot is filled when both its column and
// its row are.
bool Reaches(int p, int centre, int size) {
  return (p >= 0 && p < size) || (2 * centre - p >= 0 && 2 * centre - p < size);
}

// The scratch of one thread: the sorted slots, which a cell inherits from the
// cell before it wherever none of a slot's positions lies in the picture,
// the tags of one paint row and the two polygons.
struct GlassScratch {
  std::vector<BYTE> slots[3];
  std::vector<BYTE> tags;
  CRgn first, second;
};

class GlassBands {
 public:
  GlassBands(const engine::PixelView& v, int w, int l, const GlassLayout& layout)
      : v_(v), w_(w), l_(l), layout_(layout), n_((layout.windowBelow + layout.windowAbove) * 2 * w) {}

  int Count() const {
    // Bands r0 = firstBand, firstBand + bandStep, ... below height + l.
    const long long span = static_cast<long long>(v_.height) + l_ - layout_.firstBand;
    return span <= 0 ? 0 : static_cast<int>((span + layout_.bandStep - 1) / layout_.bandStep);
  }
  int Start(int band) const { return layout_.firstBand + band * layout_.bandStep; }

  // Whether the band's first cell fills every slot, so that the band owes
  // nothing to the cells before it.
  bool StartsAfresh(int band) const {
    const int r0 = Start(band);
    for (int col = -w_; col < w_; ++col)
      if (!Reaches(col, 0, v_.width)) return false;
    for (int row = r0 - layout_.windowBelow; row < r0 + layout_.windowAbove; ++row)
      if (!Reaches(row, r0, v_.height)) return false;
    return true;
  }

  // Marks, in the paint box of a cell, the pixels that a cell of a later
  // band paints: the serial pass paints them last, so this band leaves them
  // alone and no two bands write a common pixel. Every cell is the first one
  // moved by whole columns and rows, and the picture's edges only take
  // pixels away (the cells whose boxes reach into the picture all exist), so
  // the mask of the cell at (0, 0) from the later cells whose boxes meet
  // its box serves every cell. Hexagon bands overlap by a row; triangles and
  // diamonds tile their bands and leave the mask empty.
  void MarkLaterPixels(GlassScratch& b) {
    const int boxWidth = 2 * w_;
    later_.assign(static_cast<std::size_t>(layout_.paintRows) * boxWidth, 0);
    std::vector<BYTE> tags(static_cast<std::size_t>(boxWidth));
    for (long long k = 1; k * layout_.bandStep < layout_.paintRows; ++k) {
      const int r0 = static_cast<int>(k * layout_.bandStep);
      for (int j = -1; j <= 1; ++j) {
        const int X = j * w_;
        Polygons(X, r0, b);
        const int left = std::max(-w_, X - w_), right = std::min(w_, X + w_);
        if (left >= right) continue;
        for (int y = r0; y < layout_.paintRows; ++y) {
          std::fill(tags.begin(), tags.end(), BYTE{0});
          TagRow(b.second, y, left, right, 2, tags.data());
          TagRow(b.first, y, left, right, 1, tags.data());
          BYTE* mark = later_.data() + static_cast<std::size_t>(y) * boxWidth + (left + w_);
          for (int x = 0; x < right - left; ++x)
            if (tags[static_cast<std::size_t>(x)] != 0) mark[x] = 1, anyLater_ = true;
        }
      }
    }
  }

  void Prepare(GlassScratch& s) const {
    for (auto& slots : s.slots) slots.assign(static_cast<std::size_t>(n_) + kSortSlack, 0);
    s.tags.resize(static_cast<std::size_t>(2 * w_));
  }

  // The cells of one band, left to right.
  void Paint(int band, GlassScratch& s) const {
    const int r0 = Start(band);
    const int n = n_, w = w_, W = v_.width, H = v_.height;
    const long long stride = v_.stride;
    for (int X = 0; X < W + w; X += w) {
      int slot = 0;
      for (int row = r0 - layout_.windowBelow; row < r0 + layout_.windowAbove; ++row) {
        const int mirrorRow = 2 * r0 - row;
        const bool rowIn = row >= 0 && row < H, mirrorRowIn = mirrorRow >= 0 && mirrorRow < H;
        for (int col = X - w; col < X + w; ++col, ++slot) {
          const int mirrorCol = 2 * X - col;
          const bool colIn = col >= 0 && col < W, mirrorColIn = mirrorCol >= 0 && mirrorCol < W;
          int x, y;
          if (colIn && rowIn) {
            x = col, y = row;
          } else if (mirrorColIn && mirrorRowIn) {
            x = mirrorCol, y = mirrorRow;
          } else if (mirrorColIn && rowIn) {
            x = mirrorCol, y = row;
          } else if (colIn && mirrorRowIn) {
            x = col, y = mirrorRow;
          } else {
            continue;
          }
          const BYTE* p = v_.source + y * stride + x * 3;
          s.slots[0][slot] = p[0];
          s.slots[1][slot] = p[1];
          s.slots[2][slot] = p[2];
        }
      }
      for (auto& channel : s.slots) SortBytes(channel.data(), n);
      Polygons(X, r0, s);
      const int left = std::max(X - w, 0), right = std::min(X + w, W);
      if (left >= right) continue;
      for (int i = 0; i < layout_.paintRows; ++i) {
        const int y = r0 + i;
        if (y < 0 || y >= H) continue;
        std::fill(s.tags.begin(), s.tags.begin() + (right - left), BYTE{0});
        TagRow(s.second, y, left, right, 2, s.tags.data());
        TagRow(s.first, y, left, right, 1, s.tags.data());
        BYTE* row = v_.target + y * stride;
        for (int x = left; x < right; ++x) {
          const BYTE tag = s.tags[static_cast<std::size_t>(x - left)];
          if (tag == 0) continue;
          const int k = i * 2 * w + (x - (X - w));
          if (anyLater_ && later_[static_cast<std::size_t>(k)] != 0) continue;
          const int from = tag == 1 ? k : n - 1 - k;
          BYTE* p = row + x * 3;
          p[0] = s.slots[0][from];
          p[1] = s.slots[1][from];
          p[2] = s.slots[2][from];
        }
      }
    }
  }

 private:
  void Polygons(int X, int r0, GlassScratch& s) const {
    CPoint v1[6], v2[6];
    layout_.polygons(w_, l_, X, r0, v1, v2);
    s.first.CreatePolygonRgn(v1, layout_.vertexCount, ALTERNATE);
    s.second.CreatePolygonRgn(v2, layout_.vertexCount, ALTERNATE);
  }

  engine::PixelView v_;
  int w_, l_;
  GlassLayout layout_;
  int n_;
  std::vector<BYTE> later_;  // paintRows x 2w, 1 where a later band paints
  bool anyLater_ = false;
};

// The bands run in runs, each from a band that starts afresh (or the first
// band) to the next: a run's cells read only the source, inherit slots only
// from cells of the same run and paint no pixel that another run paints, so
// the runs are computed side by side, each in band order with the slots
// cleared first as the pass begins. One row frame per band, in band order,
// as the runs are handed out.
void Glass(const engine::PixelView& v, int w, int l, const GlassLayout& layout, engine::Rows rows) {
  GlassBands bands(v, w, l, layout);
  const int count = bands.Count();
  if (count == 0) return;
  std::vector<GlassScratch> scratch(static_cast<std::size_t>(std::max(1, engine::Slots())));
  bands.MarkLaterPixels(scratch[0]);
  std::vector<int> runs{0};
  for (int band = 1; band < count; ++band)
    if (bands.StartsAfresh(band)) runs.push_back(band);
  runs.push_back(count);
  const auto first = [&](int run) { return runs[static_cast<std::size_t>(run)]; };
  const auto end = [&](int run) { return runs[static_cast<std::size_t>(run) + 1]; };
  RunFramedItems(
      0, static_cast<int>(runs.size()) - 1,
      [&](int run) {
        for (int band = first(run); band < end(run); ++band) const engine::OptionalRowFrame frame(rows, l);
        return true;
      },
      [&](int run, int slot) {
        GlassScratch& s = scratch[static_cast<std::size_t>(slot)];
        bands.Prepare(s);
        for (int band = first(run); band < end(run); ++band) bands.Paint(band, s);
      });
}

void TrianglePolygons(int w, int l, int X, int r0, CPoint* a, CPoint* b) {
  a[0] = {X, r0}, a[1] = {X + w, r0}, a[2] = {X + w / 2, r0 + l};
  b[0] = {X, r0}, b[1] = {X + w / 2, r0 + l}, b[2] = {X - w / 2, r0 + l};
}

void DiamondPolygons(int w, int l, int X, int r0, CPoint* a, CPoint* b) {
  a[0] = {X + w / 2, r0}, a[1] = {X + w, r0 + l / 2}, a[2] = {X + w / 2, r0 + l}, a[3] = {X, r0 + l / 2};
  b[0] = {X, r0 + l / 2}, b[1] = {X + w / 2, r0 + l}, b[2] = {X, r0 + l + l / 2}, b[3] = {X - w / 2, r0 + l};
}

void HexagonPolygons(int w, int l, int X, int r0, CPoint* a, CPoint* b) {
  a[0] = {X + w / 2, r0}, a[1] = {X + w, r0 + l / 3}, a[2] = {X + w, r0 + (2 * l) / 3};
  a[3] = {X + w / 2, r0 + l}, a[4] = {X, r0 + (2 * l) / 3}, a[5] = {X, r0 + l / 3};
  for (int i = 0; i < 6; ++i) b[i] = {a[i].x - w / 2, a[i].y + (2 * l) / 3};
}

// The scratch of one thread: each face's collected channels, the face of
// every pixel of the diamond's box and the four face regions.
struct PyramidScratch {
  std::vector<BYTE> buffers[4][3];  // faces 1 .. 4, channels blue, green, red
  std::vector<BYTE> faceOf;         // 0 for none
  CRgn faces[4];
};

class PyramidBands {
 public:
  PyramidBands(const engine::PixelView& v, int a, int b, int apexX, int apexRow)
      : v_(v), a_(a), b_(b), half_(b / 2), apexX_(apexX), apexRow_(apexRow) {}

  // Bands D = -b, -b + b / 2, ... below the height.
  int Count() const {
    const long long span = static_cast<long long>(v_.height) + b_;
    return static_cast<int>((span + half_ - 1) / half_);
  }
  int Start(int band) const { return -b_ + band * half_; }
  // The left edge of the band's first diamond: every other band is moved by
  // half a diamond.
  int FirstLeft(int band) const {
    const int D = Start(band);
    return (a_ / 2) * ((D / -half_) % 2) - a_;
  }

  void Prepare(PyramidScratch& s) const {
    const std::size_t area = static_cast<std::size_t>(a_) * b_;
    for (auto& face : s.buffers)
      for (auto& channel : face) channel.resize(area + kSortSlack);
    s.faceOf.resize(area);
  }

  // Whether a pixel painted by a diamond is also painted by one of a later
  // band. Diamonds of a band are one another moved by whole widths, so the
  // pair of bands decides it through the first diamond of the earlier band
  // and the later band's diamonds whose boxes it meets; only the vertical
  // distance and the horizontal shift between the bands matter, and the
  // picture's edges only take pixels away, so each such pair is tested once
  // on its own, away from the picture.
  bool BandsMeet(PyramidScratch& s) const {
    const std::size_t area = static_cast<std::size_t>(a_) * b_;
    std::vector<BYTE> mine(area), theirs(area);
    std::vector<std::pair<int, int>> tested;
    const int count = Count();
    for (int k = 0; k < count; ++k)
      for (int later = k + 1; later < count && Start(later) < Start(k) + b_; ++later) {
        const int shift = ((FirstLeft(later) - FirstLeft(k)) % a_ + a_) % a_;
        const std::pair<int, int> pair(later - k, shift);
        if (std::find(tested.begin(), tested.end(), pair) != tested.end()) continue;
        tested.push_back(pair);
        const int dy = Start(later) - Start(k);
        Tag(0, 0, 0, a_, 0, b_, s, mine.data());
        for (const int K : {shift - a_, shift}) {
          std::fill(theirs.begin(), theirs.end(), BYTE{0});
          // The later diamond's pixels inside the first one's box, in that
          // box's coordinates.
          const int x0 = std::max(K, 0), x1 = std::min(K + a_, a_);
          if (x0 >= x1) continue;
          Faces(K, dy, s);
          for (int y = dy; y < b_; ++y) {
            BYTE* row = theirs.data() + static_cast<std::size_t>(y) * a_;
            for (int f : {3, 2, 4, 1}) TagRow(s.faces[f - 1], y, x0, x1, static_cast<BYTE>(f), row + x0);
          }
          for (std::size_t i = 0; i < area; ++i)
            if (mine[i] != 0 && theirs[i] != 0) return true;
        }
      }
    return false;
  }

  // The diamonds of one band, left to right.
  void Paint(int band, PyramidScratch& s) const {
    const int a = a_, W = v_.width, H = v_.height, D = Start(band);
    const long long stride = v_.stride;
    for (int K = FirstLeft(band); K < W; K += a) {
      const int x0 = std::max(K, 0), x1 = std::min(K + a, W);
      const int y0 = std::max(D, 0), y1 = std::min(D + b_, H);
      if (x0 >= x1 || y0 >= y1) continue;
      Tag(K, D, x0, x1, y0, y1, s, s.faceOf.data());
      int counts[4] = {0, 0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const BYTE* tags = s.faceOf.data() + static_cast<std::size_t>(y - D) * a;
        const BYTE* row = v_.source + y * stride;
        for (int x = x0; x < x1; ++x) {
          const int f = tags[x - K];
          if (f == 0) continue;
          const BYTE* p = row + x * 3;
          const int at = counts[f - 1]++;
          s.buffers[f - 1][0][at] = p[0];
          s.buffers[f - 1][1][at] = p[1];
          s.buffers[f - 1][2][at] = p[2];
        }
      }
      // Only the collected values are ever painted; the slots after them
      // would hold the filler 255, which sorts to the end.
      for (int f = 0; f < 4; ++f)
        for (auto& channel : s.buffers[f]) SortBytes(channel.data(), counts[f]);
      const auto paint = [&](int y, int lowFace, int highFace, int* next) {
        const BYTE* tags = s.faceOf.data() + static_cast<std::size_t>(y - D) * a;
        BYTE* row = v_.target + y * stride;
        for (int x = x0; x < x1; ++x) {
          const int f = tags[x - K];
          if (f != lowFace && f != highFace) continue;
          const int at = next[f - 1]++;
          BYTE* p = row + x * 3;
          p[0] = s.buffers[f - 1][0][at];
          p[1] = s.buffers[f - 1][1][at];
          p[2] = s.buffers[f - 1][2][at];
        }
      };
      int next[4] = {0, 0, 0, 0};
      for (int y = y0; y < y1; ++y) paint(y, 1, 4, next);
      for (int y = y1 - 1; y >= y0; --y) paint(y, 2, 3, next);
    }
  }

 private:
  // The four faces of the diamond whose box starts at (K, D).
  void Faces(int K, int D, PyramidScratch& s) const {
    const CPoint apex(K + apexX_, D + apexRow_);
    const CPoint bottom(K + a_ / 2, D), right(K + a_, D + b_ / 2), top(K + a_ / 2, D + b_), left(K, D + b_ / 2);
    const CPoint faceVertices[4][3] = {{bottom, right, apex}, {right, top, apex}, {top, left, apex}, {left, bottom, apex}};
    for (int f = 0; f < 4; ++f) s.faces[f].CreatePolygonRgn(faceVertices[f], 3, ALTERNATE);
  }

  // Decides the face (1 .. 4, 0 for none) of each pixel of the diamond at
  // (K, D) within columns x0 .. x1 - 1 and rows y0 .. y1 - 1, into tags laid
  // out as its box. The collecting order 1, 4, 2, 3 decides a pixel that two
  // faces claim, so those are tagged last.
  void Tag(int K, int D, int x0, int x1, int y0, int y1, PyramidScratch& s, BYTE* tags) const {
    Faces(K, D, s);
    std::fill(tags, tags + static_cast<std::size_t>(a_) * b_, BYTE{0});
    for (int y = y0; y < y1; ++y) {
      BYTE* row = tags + static_cast<std::size_t>(y - D) * a_ + (x0 - K);
      for (int f : {3, 2, 4, 1}) TagRow(s.faces[f - 1], y, x0, x1, static_cast<BYTE>(f), row);
    }
  }

  engine::PixelView v_;
  int a_, b_, half_, apexX_, apexRow_;
};

}  // namespace

namespace engine {

void GlassCells(const PixelView& v, GlassShape shape, int w, int l, Rows rows) {
  // The hexagons' band step (4l)/3 - 1 is positive only from a length of 2;
  // the other shapes need a length of 1.
  if (w < 1 || l < (shape == GlassShape::Hexagons ? 2 : 1)) return;
  switch (shape) {
    case GlassShape::Triangles:
      Glass(v, w, l, {0, l, 0, l, l, 3, TrianglePolygons}, rows);
      break;
    case GlassShape::Diamonds:
      Glass(v, w, l, {-l, l, 2 * l, 0, l + l / 2, 4, DiamondPolygons}, rows);
      break;
    case GlassShape::Hexagons:
      Glass(v, w, l, {-(l / 3), (4 * l) / 3 - 1, l, l, l + (2 * l) / 3, 6, HexagonPolygons}, rows);
      break;
  }
}

void GlassPyramid(const PixelView& v, int blockWidth, int blockHeight, int apexX, int apexRow, Rows rows) {
  const int a = blockWidth, b = blockHeight;
  if (a < 1 || b < 2) return;
  const PyramidBands bands(v, a, b, apexX, apexRow);
  const int count = bands.Count();
  std::vector<PyramidScratch> scratch(static_cast<std::size_t>(std::max(1, Slots())));
  // Diamonds of one band never share a pixel with those of another when the
  // faces tile the plane; then every band is an item of its own, else the
  // whole pass is one.
  const bool apart = !bands.BandsMeet(scratch[0]);
  const int items = apart ? count : (count > 0 ? 1 : 0);
  const int half = b / 2;
  RunFramedItems(
      0, items,
      [&](int item) {
        if (apart) {
          const OptionalRowFrame frame(rows, half);
        } else {
          for (int band = 0; band < count; ++band) const OptionalRowFrame frame(rows, half);
        }
        return true;
      },
      [&](int item, int slot) {
        PyramidScratch& s = scratch[static_cast<std::size_t>(slot)];
        bands.Prepare(s);
        if (apart) {
          bands.Paint(item, s);
        } else {
          for (int band = 0; band < count; ++band) bands.Paint(band, s);
        }
      });
}

}  // namespace engine

void CQvImage::GlassEffect(int cellWidth, int cellLength) {
  if (engine::BeginEffect(*this))
    engine::GlassCells(engine::LayerView(*this), engine::GlassShape::Triangles, cellWidth, cellLength,
                       engine::Rows::Framed);
}

void CQvImage::GlassEffect2(int cellWidth, int cellLength) {
  if (engine::BeginEffect(*this))
    engine::GlassCells(engine::LayerView(*this), engine::GlassShape::Diamonds, cellWidth, cellLength,
                       engine::Rows::Framed);
}

void CQvImage::GlassEffect3(int cellWidth, int cellLength) {
  if (engine::BeginEffect(*this))
    engine::GlassCells(engine::LayerView(*this), engine::GlassShape::Hexagons, cellWidth, cellLength,
                       engine::Rows::Framed);
}

void CQvImage::GlassPyramid(int blockWidth, int blockHeight, int apexX, int apexY) {
  if (engine::BeginEffect(*this))
    engine::GlassPyramid(engine::LayerView(*this), blockWidth, blockHeight, apexX, apexY, engine::Rows::Framed);
}
