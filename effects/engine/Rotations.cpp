// Rotations by 90 and 180 degrees and the three half mirrors.
//
// Input basePixels, output pixels, one row frame per output row, bottom row
// first. The 90-degree rotations prepare a pixels layer of the new size with
// zero row ends, then swap width and height; basePixels keeps the old size
// and stride.
// Every output byte is a copy of an input byte: no arithmetic on channels.
// The half mirrors copy a pixel from the mirrored place where column and
// stored row differ in parity and keep it where they agree.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "effects/engine/EffectFrame.h"
#include "model/image/LayerMemory.h"

namespace {

// Output rows are produced in bands of kBand rows; the row frames of a band
// are taken before it is written, so the progress still advances once per
// output row. Within a band, blocks of 4 output rows stream down all input
// rows: the output is written sequentially and the few input cache lines a
// block reads stay in the cache for the neighbouring blocks.
constexpr int kBand = 32;

inline void CopyPixel(BYTE* to, const BYTE* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Where output row r and column c take their pixel from.
struct TurnGeometry {
  const BYTE* in;
  long long inStride;
  int oldWidth;
  int oldHeight;
  bool clockwise;
  // Input column of output row r, input row of output column c.
  int Column(int r) const { return clockwise ? oldWidth - 1 - r : r; }
  int Row(int c) const { return clockwise ? c : oldHeight - 1 - c; }
  const BYTE* Source(int r, int c) const { return in + Row(c) * inStride + Column(r) * 3LL; }
};

// Output rows r0 .. r1 - 1, columns c0 .. c1 - 1, pixel by pixel.
void TurnScalar(const TurnGeometry& g, BYTE* out, long long outStride, int r0, int r1, int c0, int c1) {
  for (int r = r0; r < r1; ++r) {
    BYTE* dst = out + r * outStride;
    for (int c = c0; c < c1; ++c) CopyPixel(dst + c * 3LL, g.Source(r, c));
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Four output rows at once, four pixels at a time: four 16-byte loads from
// four input rows, each spread to one pixel per 32-bit lane (in output-row
// order), a 4 x 4 lane transposition, and a 12-byte store per output row.
// The loads read 4 bytes past the 4 pixels, so blocks whose lowest input
// column is within 6 pixels of the row end go pixel by pixel. Each group of
// four input rows serves every block of the band before the next group is
// read, so an input line is fetched from memory once, a few groups ahead.
__attribute__((target("ssse3"))) void TurnBlocksSsse3(const TurnGeometry& g, BYTE* out, long long outStride,
                                                      int r0, int r1) {
  const __m128i spread = g.clockwise ? _mm_setr_epi8(9, 10, 11, -128, 6, 7, 8, -128, 3, 4, 5, -128, 0, 1, 2, -128)
                                     : _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
  const int h = g.oldHeight;
  const long long rowStep = g.clockwise ? g.inStride : -g.inStride;
  const auto lowestColumn = [&](int r) { return g.clockwise ? g.Column(r + 3) : g.Column(r); };
  // The blocks of four output rows that go by vectors: r0 .. vectorEnd - 1.
  int vectorEnd = r0;
  while (vectorEnd + 4 <= r1 && lowestColumn(vectorEnd) + 6 <= g.oldWidth) vectorEnd += 4;
  // Input columns the band reads, for fetching ahead.
  const int firstColumn = std::min(g.Column(r0), g.Column(r1 - 1));
  const long long bandBytes = (r1 - r0) * 3LL;
  constexpr int kAhead = 16;
  int c = 0;
  for (; c + 4 <= h && vectorEnd > r0; c += 4) {
    if (c + kAhead < h)
      for (int k = 0; k < 4 && c + kAhead + k < h; ++k) {
        const BYTE* ahead = g.in + g.Row(c + kAhead + k) * g.inStride + firstColumn * 3LL;
        for (long long b = 0; b < bandBytes; b += 64) __builtin_prefetch(ahead + b);
        __builtin_prefetch(ahead + bandBytes - 1);
      }
    for (int r = r0; r < vectorEnd; r += 4) {
      const BYTE* p = g.in + g.Row(c) * g.inStride + lowestColumn(r) * 3LL;
      const __m128i v0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread);
      const __m128i v1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + rowStep)), spread);
      const __m128i v2 =
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * rowStep)), spread);
      const __m128i v3 =
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * rowStep)), spread);
      const __m128i t0 = _mm_unpacklo_epi32(v0, v1);
      const __m128i t1 = _mm_unpacklo_epi32(v2, v3);
      const __m128i t2 = _mm_unpackhi_epi32(v0, v1);
      const __m128i t3 = _mm_unpackhi_epi32(v2, v3);
      const __m128i rows[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                               _mm_unpackhi_epi64(t2, t3)};
      BYTE* d0 = out + r * outStride;
      for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_shuffle_epi8(rows[k], pack);
        BYTE* d = d0 + k * outStride + c * 3LL;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), x);
        const std::int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(x, 8));
        std::memcpy(d + 8, &tail, 4);
      }
    }
  }
  TurnScalar(g, out, outStride, r0, vectorEnd, c, h);
  TurnScalar(g, out, outStride, vectorEnd, r1, 0, h);
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

// Output rows r0 .. r1 - 1 in full.
void TurnRows(const TurnGeometry& g, BYTE* out, long long outStride, int r0, int r1) {
#if defined(__x86_64__) || defined(__i386__)
  if (HasSsse3()) {
    TurnBlocksSsse3(g, out, outStride, r0, r1);
    return;
  }
#endif
  TurnScalar(g, out, outStride, r0, r1, 0, g.oldHeight);
}

// Shared by both quarter turns. Clockwise, output row r, column c takes input
// row c, column W - 1 - r; counter-clockwise, input row H - 1 - c, column r.
void QuarterTurn(CQvImage& img, bool clockwise) {
  if (!img.basePixels) return;
  const int oldWidth = img.width;
  const int oldHeight = img.height;
  const long long oldStride = RowStride(oldWidth);
  const long long newStride = RowStride(oldHeight);
  const long long oldBytes = oldHeight * oldStride;
  const long long newBytes = oldWidth * newStride;
  // The output layer is ready before the size changes. Every pixel byte is
  // written below, so a present pixels block that is large enough serves as
  // the new layer once its row ends are zeroed; that gives the same bytes as a
  // fresh zero-filled block without faulting in new memory.
  BYTE* out = img.pixels;
  if (!out || newBytes > oldBytes) {
    out = layer_memory::NewBlock(static_cast<std::size_t>(newBytes > 0 ? newBytes : 1), true);
    CQvImage::FreeLayer(img.pixels);
    img.pixels = out;
  } else if (newStride > oldHeight * 3LL) {
    for (int r = 0; r < oldWidth; ++r)
      std::memset(out + r * newStride + oldHeight * 3LL, 0, static_cast<std::size_t>(newStride - oldHeight * 3LL));
  }
  img.width = oldHeight;
  img.height = oldWidth;
  // Over and mask layers of the old shape would be read past their end.
  if (oldWidth != oldHeight) {
    CQvImage::FreeLayer(img.overPixels);
    CQvImage::FreeLayer(img.maskPixels);
  }

  // Bands of output rows run on every core, their frames taken before them.
  const TurnGeometry geometry{img.basePixels, oldStride, oldWidth, oldHeight, clockwise};
  RunFramedItems(0, (oldWidth + kBand - 1) / kBand, [&](int band) {
    for (int r = band * kBand; r < std::min(oldWidth, (band + 1) * kBand); ++r) RowFrame frame;
    return true;
  }, [&](int band, int) {
    TurnRows(geometry, out, newStride, band * kBand, std::min(oldWidth, (band + 1) * kBand));
  });
}

// The half mirrors: same parity stays, other parity comes from the mirrored
// column (horizontal) and/or the mirrored row (vertical).
template <bool MirrorColumns, bool MirrorRows>
void HalfMirror(CQvImage& img) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const int h = img.height;
  const long long stride = img.Stride();
  engine::RunRowsInParallel(img, [&](int r, int) {
    const BYTE* same = img.basePixels + r * stride;
    const BYTE* mirrored = img.basePixels + (MirrorRows ? h - 1 - r : r) * stride;
    BYTE* dst = img.pixels + r * stride;
    for (int c = 0; c < w; ++c) {
      const bool stays = ((c ^ r) & 1) == 0;
      const BYTE* src = stays ? same + c * 3 : mirrored + (MirrorColumns ? w - 1 - c : c) * 3;
      CopyPixel(dst + c * 3, src);
    }
  });
}

}  // namespace

void CQvImage::RotateClockwise90() { QuarterTurn(*this, true); }

void CQvImage::RotateCounterClockwise90() { QuarterTurn(*this, false); }

// The half turn takes output row r, column c from input row H - 1 - r,
// column W - 1 - c: the flip both ways.
void CQvImage::Rotate180() { FlipBoth(); }

void CQvImage::MirrorHalfHorizontal() { HalfMirror<true, false>(*this); }

void CQvImage::MirrorHalfVertical() { HalfMirror<false, true>(*this); }

void CQvImage::MirrorHalfBoth() { HalfMirror<true, true>(*this); }
