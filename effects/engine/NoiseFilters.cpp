// Noise and neighbourhood filters: coloured dots on a grid or at random
// places, a 3 x 3 median, a double exposure with a shifted copy, and the
// per-channel maximum or minimum over one of nine neighbourhood shapes.
// All read basePixels and write pixels with one progress step per row of
// each pass (the grid's dot pass steps by its row step). Rows count from the
// bottom. Integer arithmetic throughout; random dots use the program's
// generator seeded with 0.
//
// The maximum and minimum are computed from the shape's spans: for each row
// offset dy the shape is a few runs of columns [c - k, c + k]. Each source
// row is widened once per half-width k in use (a running max or min, padded
// with the neutral value so the picture's edges need no tests), and an output
// row combines the widened rows of its neighbourhood, shifted by c.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/engine/EffectFrame.h"
#include "effects/engine/MedianRows.h"
#include "effects/engine/ShapeExtremes.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"

namespace {

void CopyPass(CQvImage& img) {
  const size_t rowBytes = static_cast<size_t>(img.width) * 3;
  engine::RunRows(img, [&](int y) {
    std::memcpy(engine::RowOf(img.pixels, img, y), engine::RowOf(img.basePixels, img, y), rowBytes);
  });
}

// Paints a dot of w x h pixels with lower left pixel (x, y), cut at the
// picture's right and top edges.
void PaintDot(CQvImage& img, int x, int y, int w, int h, const BYTE bgr[3]) {
  for (int k = 0; k < h && y + k < img.height; ++k) {
    BYTE* row = engine::RowOf(img.pixels, img, y + k);
    for (int m = 0; m < w && x + m < img.width; ++m) {
      BYTE* p = row + (x + m) * 3;
      p[0] = bgr[0];
      p[1] = bgr[1];
      p[2] = bgr[2];
    }
  }
}

// ---- rank over a shape -------------------------------------------------

struct MaxOp {
  static constexpr BYTE kNeutral = 0;
  static BYTE Apply(BYTE a, BYTE b) { return a > b ? a : b; }
#if defined(__SSE2__)
  static __m128i Apply(__m128i a, __m128i b) { return _mm_max_epu8(a, b); }
#endif
};

struct MinOp {
  static constexpr BYTE kNeutral = 255;
  static BYTE Apply(BYTE a, BYTE b) { return a < b ? a : b; }
#if defined(__SSE2__)
  static __m128i Apply(__m128i a, __m128i b) { return _mm_min_epu8(a, b); }
#endif
};

// dst[i] = op(a[i], b[i], c[i]) for n bytes (dst may be a).
template <class Op>
void Combine3(BYTE* dst, const BYTE* a, const BYTE* b, const BYTE* c, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Op::Apply(va, Op::Apply(vb, vc)));
  }
#endif
  for (; i < n; ++i) dst[i] = Op::Apply(a[i], Op::Apply(b[i], c[i]));
}

// dst[i] = op(dst[i], a[i]) for n bytes.
template <class Op>
void Combine2(BYTE* dst, const BYTE* a, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Op::Apply(vd, va));
  }
#endif
  for (; i < n; ++i) dst[i] = Op::Apply(dst[i], a[i]);
}

// A run of columns [c - k, c + k] at one row offset of a shape.
struct ShapeSpan {
  int center;
  int halfWidth;
};

// The shape's spans for each row offset dy = -radius .. radius (index dy +
// radius); false for a shape number that is not one of the nine.
bool ShapeSpans(int radius, int shape, std::vector<std::vector<ShapeSpan>>& spans) {
  if (shape < 0 || shape > 8) return false;
  spans.assign(radius >= 0 ? 2 * radius + 1 : 0, {});
  for (int dy = -radius; dy <= radius; ++dy) {
    std::vector<ShapeSpan>& row = spans[dy + radius];
    const int ady = dy < 0 ? -dy : dy;
    switch (shape) {
      case 0: {  // dx^2 + dy^2 <= radius^2
        int k = 0;
        while ((k + 1) * (k + 1) + dy * dy <= radius * radius) ++k;
        row.push_back({0, k});
        break;
      }
      case 1: row.push_back({0, radius}); break;
      case 2: row.push_back({0, radius - ady}); break;
      case 3:
        if (dy == 0) row.push_back({0, radius});
        break;
      case 4: row.push_back({0, 0}); break;
      case 5: row.push_back({dy, 0}); break;
      case 6: row.push_back({-dy, 0}); break;
      case 7: row.push_back({0, dy == 0 ? radius : 0}); break;
      case 8:
        row.push_back({dy, 0});
        if (dy != 0) row.push_back({-dy, 0});
        break;
    }
  }
  return true;
}

template <class Op>
bool RankOverShape(const BYTE* source, BYTE* target, int width, int height, long long stride,
                   int radius, int shape, engine::Rows rows) {
  std::vector<std::vector<ShapeSpan>> spans;
  if (!ShapeSpans(radius, shape, spans)) return false;
  const int r = std::max(radius, 0);
  const int w = width;
  const int h = height;
  const size_t rowBytes = static_cast<size_t>(w) * 3;

  // Half-widths in use, each with its slot in a widened row.
  std::vector<int> slotOf(r + 1, -1);
  int slots = 0;
  for (const auto& row : spans)
    for (const ShapeSpan& s : row)
      if (slotOf[s.halfWidth] < 0) slotOf[s.halfWidth] = slots++;

  // A widened row holds x = -r .. w + r - 1; the padded source x = -2r ..
  // w + 2r - 1. Outside the picture both hold the neutral value.
  const size_t widenedBytes = static_cast<size_t>(w + 2 * r) * 3;
  const size_t paddedBytes = static_cast<size_t>(w + 4 * r) * 3;
  const int window = 2 * r + 1;
  // Rows run in chunks on every core; each thread widens the source rows its
  // chunk needs into its own ring.
  struct Scratch {
    std::vector<BYTE> ring, padded, running, out;
  };
  std::vector<Scratch> scratch(static_cast<size_t>(RowPool::Shared().Threads()));
  const int chunk = std::max(64, 4 * r);
  RunFramedItems(0, (h + chunk - 1) / chunk, [&](int item) {
    for (int y = item * chunk; y < std::min(h, (item + 1) * chunk); ++y) const engine::OptionalRowFrame frame(rows);
    return true;
  }, [&](int item, int slot) {
    Scratch& sc = scratch[static_cast<size_t>(slot)];
    if (sc.out.empty()) {
      sc.ring.resize(static_cast<size_t>(window) * slots * widenedBytes);
      sc.padded.assign(paddedBytes, Op::kNeutral);
      sc.running.resize(widenedBytes);
      sc.out.resize(rowBytes);
    }
    auto widened = [&](int sourceRow, int place) {
      return sc.ring.data() + (static_cast<size_t>(sourceRow % window) * slots + place) * widenedBytes;
    };
    BYTE* const paddedAt0 = sc.padded.data() + static_cast<size_t>(2 * r) * 3;  // source x = 0
    auto widen = [&](int sourceRow) {
      std::memcpy(paddedAt0, source + sourceRow * stride, rowBytes);
      // running = window of half-width k around x, for x = -r .. w + r - 1.
      const BYTE* centre = paddedAt0 - static_cast<size_t>(r) * 3;
      std::memcpy(sc.running.data(), centre, widenedBytes);
      for (int k = 0;; ++k) {
        if (slotOf[k] >= 0) std::memcpy(widened(sourceRow, slotOf[k]), sc.running.data(), widenedBytes);
        if (k == r) break;
        Combine3<Op>(sc.running.data(), sc.running.data(), centre - (k + 1) * 3, centre + (k + 1) * 3,
                     widenedBytes);
      }
    };
    const int first = item * chunk, end = std::min(h, first + chunk);
    int nextSource = std::max(0, first - r);  // first source row not widened yet
    for (int y = first; y < end; ++y) {
      const int lastNeeded = std::min(y + r, h - 1);
      for (; nextSource <= lastNeeded; ++nextSource) widen(nextSource);
      std::fill(sc.out.begin(), sc.out.end(), Op::kNeutral);
      for (int dy = -r; dy <= r && radius >= 0; ++dy) {
        const int sourceRow = y + dy;
        if (sourceRow < 0 || sourceRow >= h) continue;
        for (const ShapeSpan& s : spans[dy + r]) {
          const BYTE* row = widened(sourceRow, slotOf[s.halfWidth]) + static_cast<size_t>(r + s.center) * 3;
          Combine2<Op>(sc.out.data(), row, rowBytes);
        }
      }
      std::memcpy(target + y * stride, sc.out.data(), rowBytes);
    }
  });
  return true;
}

}  // namespace

namespace engine {

bool ShapeExtremes(const PixelView& v, int radius, int shape, bool maximum, Rows rows) {
  return maximum ? RankOverShape<MaxOp>(v.source, v.target, v.width, v.height, v.stride, radius, shape, rows)
                 : RankOverShape<MinOp>(v.source, v.target, v.width, v.height, v.stride, radius, shape, rows);
}

}  // namespace engine

void CQvImage::AddGridNoise(BYTE red, BYTE green, BYTE blue, int columnStep, int rowStep,
                            int dotWidth, int dotHeight) {
  if (!engine::BeginEffect(*this)) return;
  CopyPass(*this);
  // A step below 1 would never leave its first row or column: no dots.
  if (columnStep < 1 || rowStep < 1) return;
  const BYTE bgr[3] = {blue, green, red};
  for (int y = 0; y < height; y += rowStep) {
    RowFrame frame(rowStep);
    for (int x = 0; x < width; x += columnStep) PaintDot(*this, x, y, dotWidth, dotHeight, bgr);
  }
}

void CQvImage::AddRandomNoise(BYTE red, BYTE green, BYTE blue, int dotWidth, int dotHeight,
                              int rarity) {
  crt::srand(0);
  if (!engine::BeginEffect(*this)) return;
  CopyPass(*this);
  const BYTE bgr[3] = {blue, green, red};
  // One draw per position whose dot fits; a rarity of 0 would divide by
  // zero and paints nothing.
  for (int y = 0; y < height - dotHeight; ++y) {
    RowFrame frame;
    for (int x = 0; x < width - dotWidth; ++x) {
      const int r = crt::rand();
      if (rarity != 0 && r % rarity == 0 && dotHeight > 0)
        PaintDot(*this, x, y, dotWidth, dotHeight, bgr);
    }
  }
}

void CQvImage::RemoveNoise() {
  if (!engine::BeginEffect(*this)) return;
  const long long stride = Stride();
  // Rows 1 .. height - 2 read only basePixels: every core takes rows.
  RunFramedItems(1, height - 1, [](int) {
    RowFrame frame;
    return true;
  }, [&](int y, int) {
    const BYTE* mid = engine::RowOf(basePixels, *this, y);
    engine::MedianOfNineRow(mid - stride, mid, mid + stride, engine::RowOf(pixels, *this, y), 3, (width - 1) * 3);
  });
}

void CQvImage::ShakeBlur(int dx, int dy) {
  if (!engine::BeginEffect(*this)) return;
  engine::RunRows(*this, [&](int y) {
    const long long partnerRow = static_cast<long long>(y) + dy;
    if (partnerRow < 0 || partnerRow >= height) return;
    const BYTE* base = engine::RowOf(basePixels, *this, y);
    const BYTE* partner = engine::RowOf(basePixels, *this, static_cast<int>(partnerRow));
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x) {
      const long long px = static_cast<long long>(x) - dx;
      const BYTE* a = base + x * 3;
      BYTE* o = out + x * 3;
      if (px >= 0 && px < width) {
        const BYTE* b = partner + px * 3;
        o[0] = static_cast<BYTE>((a[0] + b[0]) / 2);
        o[1] = static_cast<BYTE>((a[1] + b[1]) / 2);
        o[2] = static_cast<BYTE>((a[2] + b[2]) / 2);
      } else {
        o[0] = a[0];
        o[1] = a[1];
        o[2] = a[2];
      }
    }
  });
}

void CQvImage::BrightnessMax(int radius, int shape) {
  if (!engine::BeginEffect(*this)) return;
  engine::ShapeExtremes(engine::LayerView(*this), radius, shape, true, engine::Rows::Framed);
}

void CQvImage::BrightnessMin(int radius, int shape) {
  if (!engine::BeginEffect(*this)) return;
  engine::ShapeExtremes(engine::LayerView(*this), radius, shape, false, engine::Rows::Framed);
}
