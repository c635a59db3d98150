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
// regions with them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

void Glass(const engine::PixelView& v, int w, int l, const GlassLayout& layout, engine::Rows rows) {
  const int windowRows = layout.windowBelow + layout.windowAbove;
  const int n = windowRows * 2 * w;
  // The slots are not cleared between cells: a slot none of whose positions
  // lies in the picture keeps the value of an earlier cell (0 at first).
  std::vector<BYTE> slots[3];
  for (auto& s : slots) s.assign(static_cast<std::size_t>(n) + kSortSlack, 0);
  std::vector<BYTE> tags(static_cast<std::size_t>(2 * w));
  const long long stride = v.stride;
  const int W = v.width, H = v.height;
  CRgn first, second;
  CPoint v1[6], v2[6];
  for (int r0 = layout.firstBand; r0 < H + l; r0 += layout.bandStep) {
    const engine::OptionalRowFrame frame(rows, l);
    for (int X = 0; X < W + w; X += w) {
      int slot = 0;
      for (int row = r0 - layout.windowBelow; row < r0 + layout.windowAbove; ++row) {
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
          const BYTE* p = v.source + y * stride + x * 3;
          slots[0][slot] = p[0];
          slots[1][slot] = p[1];
          slots[2][slot] = p[2];
        }
      }
      for (auto& s : slots) SortBytes(s.data(), n);
      layout.polygons(w, l, X, r0, v1, v2);
      first.CreatePolygonRgn(v1, layout.vertexCount, ALTERNATE);
      second.CreatePolygonRgn(v2, layout.vertexCount, ALTERNATE);
      const int left = std::max(X - w, 0), right = std::min(X + w, W);
      if (left >= right) continue;
      for (int i = 0; i < layout.paintRows; ++i) {
        const int y = r0 + i;
        if (y < 0 || y >= H) continue;
        std::fill(tags.begin(), tags.begin() + (right - left), BYTE{0});
        TagRow(second, y, left, right, 2, tags.data());
        TagRow(first, y, left, right, 1, tags.data());
        BYTE* row = v.target + y * stride;
        for (int x = left; x < right; ++x) {
          const BYTE tag = tags[static_cast<std::size_t>(x - left)];
          if (tag == 0) continue;
          const int k = i * 2 * w + (x - (X - w));
          const int s = tag == 1 ? k : n - 1 - k;
          BYTE* p = row + x * 3;
          p[0] = slots[0][s];
          p[1] = slots[1][s];
          p[2] = slots[2][s];
        }
      }
    }
  }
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
  const int W = v.width, H = v.height;
  const long long stride = v.stride;
  const std::size_t area = static_cast<std::size_t>(a) * b;
  // Faces 1 .. 4, channels blue, green, red.
  std::vector<BYTE> buffers[4][3];
  for (auto& face : buffers)
    for (auto& channel : face) channel.resize(area + kSortSlack);
  // Face of each pixel of the block (0 for none), decided once so that the
  // collecting and the painting agree and no pixel takes a filler value.
  std::vector<BYTE> faceOf(area);
  CRgn faces[4];
  const int half = b / 2;
  for (int D = -b; D < H; D += half) {
    const OptionalRowFrame frame(rows, half);
    const int K0 = (a / 2) * ((D / -half) % 2) - a;
    for (int K = K0; K < W; K += a) {
      const CPoint apex(K + apexX, D + apexRow);
      const CPoint bottom(K + a / 2, D), right(K + a, D + b / 2), top(K + a / 2, D + b), left(K, D + b / 2);
      const CPoint faceVertices[4][3] = {
          {bottom, right, apex}, {right, top, apex}, {top, left, apex}, {left, bottom, apex}};
      for (int f = 0; f < 4; ++f) faces[f].CreatePolygonRgn(faceVertices[f], 3, ALTERNATE);
      const int x0 = std::max(K, 0), x1 = std::min(K + a, W);
      const int y0 = std::max(D, 0), y1 = std::min(D + b, H);
      if (x0 >= x1 || y0 >= y1) continue;
      // Tags 1 .. 4 for faces 1 .. 4; the collecting order 1, 4, 2, 3 decides
      // a pixel that two faces claim, so those are tagged last.
      std::fill(faceOf.begin(), faceOf.end(), BYTE{0});
      for (int y = y0; y < y1; ++y) {
        BYTE* tags = faceOf.data() + static_cast<std::size_t>(y - D) * a + (x0 - K);
        for (int f : {3, 2, 4, 1}) TagRow(faces[f - 1], y, x0, x1, static_cast<BYTE>(f), tags);
      }
      int counts[4] = {0, 0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const BYTE* tags = faceOf.data() + static_cast<std::size_t>(y - D) * a;
        const BYTE* row = v.source + y * stride;
        for (int x = x0; x < x1; ++x) {
          const int f = tags[x - K];
          if (f == 0) continue;
          const BYTE* p = row + x * 3;
          const int s = counts[f - 1]++;
          buffers[f - 1][0][s] = p[0];
          buffers[f - 1][1][s] = p[1];
          buffers[f - 1][2][s] = p[2];
        }
      }
      // Only the collected values are ever painted; the slots after them
      // would hold the filler 255, which sorts to the end.
      for (int f = 0; f < 4; ++f)
        for (auto& channel : buffers[f]) SortBytes(channel.data(), counts[f]);
      const auto paint = [&](int y, int lowFace, int highFace, int* next) {
        const BYTE* tags = faceOf.data() + static_cast<std::size_t>(y - D) * a;
        BYTE* row = v.target + y * stride;
        for (int x = x0; x < x1; ++x) {
          const int f = tags[x - K];
          if (f != lowFace && f != highFace) continue;
          const int s = next[f - 1]++;
          BYTE* p = row + x * 3;
          p[0] = buffers[f - 1][0][s];
          p[1] = buffers[f - 1][1][s];
          p[2] = buffers[f - 1][2][s];
        }
      };
      int next[4] = {0, 0, 0, 0};
      for (int y = y0; y < y1; ++y) paint(y, 1, 4, next);
      for (int y = y1 - 1; y >= y0; --y) paint(y, 2, 3, next);
    }
  }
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
