// Halftones and dithering: every pixel reduced to two or three levels, the
// look of printed matter. Ordered dithers compare with an n x n threshold
// matrix anchored at the bottom-left pixel (row y counted from the bottom).
// Error diffusion gathers the errors of twelve earlier neighbours (weights
// 1 3 5 3 1 / 3 5 7 5 3 / 5 7 summing to 48) over rows 2 .. height-3 and
// columns 2 .. width-3, then copies the two outermost rows and columns from
// two places further in. Mono works on Y = 0.3 R + 0.59 G + 0.11 B (double),
// colour on each channel in its own pass (blue, green, red). One progress
// step per processed row.
#include <algorithm>
#include <array>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/RowWavefront.h"
#include "model/image/CQvImage.h"

namespace {

template <bool kMono>
void OrderedDither(CQvImage& img, const int* matrix, int n) {
  if (!engine::BeginEffect(img)) return;
  if (n < 1) return;  // a matrix of no size has no thresholds
  engine::RunRowsInParallel(img, [&](int y, int) {
    const int* thresholds = matrix + (y % n) * n;
    const BYTE* base = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(img.pixels, img, y);
    for (int x = 0; x < img.width; ++x, base += 3, out += 3) {
      const int t = thresholds[x % n];
      if (kMono) {
        const int g = static_cast<int>(engine::GreyRedFirst(base));
        out[0] = out[1] = out[2] = g > t ? 255 : 0;
      } else {
        for (int c = 0; c < 3; ++c) out[c] = base[c] > t ? 255 : 0;
      }
    }
  });
}

// Columns a diffusion row decides between two looks at the row above.
constexpr int kDiffusionBlock = 128;

// Output level of a two-level or three-level quantiser.
inline BYTE TwoLevel(int q) { return q < 128 ? 0 : 255; }
inline BYTE ThreeLevel(int q) { return q >= 171 ? 255 : q <= 85 ? 0 : 128; }

// Error diffusion over the processed area, then border completion. Mono has
// one lane, the grey value, and writes all three bytes; colour has three
// lanes, one per channel, each reading and writing only its own byte. The
// channels never read one another, so running their passes side by side in
// one sweep gives the bytes of three passes one after the other (and lets
// the three error chains overlap); each row still takes one progress step per
// channel. The errors base - written of a row are kept once the row is final,
// so each pixel adds its twelve weighted errors without recomputing grey
// values; they are the same doubles (or integers) the pixel-by-pixel reading
// gives, summed in the same order (row y-2 left to right, then y-1, then the
// pixel's row). The rows run on every core as a wavefront (RowWavefront.h),
// each a few columns behind the row above it.
template <bool kMono, class Quantise>
void Diffuse(CQvImage& img, Quantise quantise) {
  constexpr int kLanes = kMono ? 1 : 3;
  const int w = img.width;
  const int h = img.height;
  using Err = std::conditional_t<kMono, double, int>;
  auto value = [](const BYTE* p, int lane) -> Err {
    if constexpr (kMono) return engine::GreyRedFirst(p);
    else return p[lane];
  };
  // The value of a written level (the grey of three equal bytes for mono),
  // looked up so the chain from one pixel's error to the next stays short.
  std::array<Err, 256> levelValue{};
  for (int v = 0; v < 256; ++v) {
    const BYTE same[3] = {static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v)};
    levelValue[v] = value(same, 0);
  }
  // Error rows of the rows in flight and the two rows above the lowest.
  const int ringRows = engine::RowWavefront::RingRows(2);
  const size_t rowErrors = static_cast<size_t>(w) * kLanes;
  std::vector<Err> ring(rowErrors * static_cast<size_t>(ringRows));
  auto errorRow = [&](int y) { return ring.data() + static_cast<size_t>(y % ringRows) * rowErrors; };
  auto fillErrors = [&](int y, int from, int to) {
    const BYTE* base = engine::RowOf(img.basePixels, img, y);
    const BYTE* out = engine::RowOf(img.pixels, img, y);
    Err* e = errorRow(y);
    for (int x = from; x < to; ++x)
      for (int k = 0; k < kLanes; ++k) e[x * kLanes + k] = value(base + x * 3, k) - value(out + x * 3, k);
  };
  fillErrors(0, 0, w);
  fillErrors(1, 0, w);
  // A pixel reads the errors of the two rows above up to two columns to its
  // right, and those of its own row to its left: row y may decide column x
  // once row y - 1 has finished column x + 2.
  engine::RunWavefrontRows(
      2, h - 2,
      [](int) {
        for (int k = 1; k < kLanes; ++k) RowFrame frame;
        RowFrame frame;
      },
      [&](int y, int, engine::RowWavefront& wavefront) {
        const Err* e2 = errorRow(y - 2);
        const Err* e1 = errorRow(y - 1);
        Err* e0 = errorRow(y);
        fillErrors(y, 0, 2);  // not written by this pass yet
        const BYTE* base = engine::RowOf(img.basePixels, img, y);
        BYTE* out = engine::RowOf(img.pixels, img, y);
        for (int from = 2; from <= w - 3; from += kDiffusionBlock) {
          const int to = std::min(w - 2, from + kDiffusionBlock);
          wavefront.WaitForRowAbove(y, std::min(w, to + 2));
          for (int x = from; x < to; ++x) {
            for (int k = 0; k < kLanes; ++k) {
              const int i = x * kLanes + k;
              constexpr int L = kLanes;
              const Err sum = e2[i - 2 * L] * 1 + e2[i - L] * 3 + e2[i] * 5 + e2[i + L] * 3 +
                              e2[i + 2 * L] * 1 + e1[i - 2 * L] * 3 + e1[i - L] * 5 + e1[i] * 7 +
                              e1[i + L] * 5 + e1[i + 2 * L] * 3 + e0[i - 2 * L] * 5 + e0[i - L] * 7;
              const Err own = value(base + x * 3, k);
              const double v = own + sum * 0.020833333333333332;
              const BYTE level = quantise(static_cast<int>(v));
              BYTE* p = out + x * 3;
              if (kMono) p[0] = p[1] = p[2] = level;
              else p[k] = level;
              e0[i] = own - levelValue[level];
            }
          }
          wavefront.Publish(y, to);
        }
        fillErrors(y, w - 2, w);
        wavefront.Finish(y);
      });
  // Border completion: rows first, then columns, each from two places in.
  auto copyPixel = [&](BYTE* target, const BYTE* source) {
    if (kMono) target[0] = target[1] = target[2] = source[0];
    else {
      target[0] = source[0];
      target[1] = source[1];
      target[2] = source[2];
    }
  };
  const long long stride = img.Stride();
  const int rowPairs[4][2] = {{0, 2}, {1, 3}, {h - 2, h - 4}, {h - 1, h - 3}};
  for (const auto& pair : rowPairs) {
    BYTE* target = img.pixels + pair[0] * stride;
    const BYTE* source = img.pixels + pair[1] * stride;
    for (int x = 0; x < w; ++x) copyPixel(target + x * 3, source + x * 3);
  }
  const int columnPairs[4][2] = {{0, 2}, {1, 3}, {w - 2, w - 4}, {w - 1, w - 3}};
  for (int y = 0; y < h; ++y) {
    BYTE* row = img.pixels + y * stride;
    for (const auto& pair : columnPairs) copyPixel(row + pair[0] * 3, row + pair[1] * 3);
  }
}

// Images with fewer than five rows or columns have no processed area; they
// are left unchanged rather than filled from unprocessed or missing pixels.
bool HasDiffusionArea(const CQvImage& img) { return img.width >= 5 && img.height >= 5; }

}  // namespace

void CQvImage::OrderedDitherMono(const int* matrix, int n) { OrderedDither<true>(*this, matrix, n); }

void CQvImage::OrderedDitherColor(const int* matrix, int n) {
  OrderedDither<false>(*this, matrix, n);
}

void CQvImage::ErrorDiffusionMono() {
  if (!engine::BeginEffect(*this) || !HasDiffusionArea(*this)) return;
  Diffuse<true>(*this, TwoLevel);
}

void CQvImage::ErrorDiffusionColor() {
  if (!engine::BeginEffect(*this) || !HasDiffusionArea(*this)) return;
  Diffuse<false>(*this, TwoLevel);
}

void CQvImage::ThreeLevelColor() {
  if (!engine::BeginEffect(*this) || !HasDiffusionArea(*this)) return;
  Diffuse<false>(*this, ThreeLevel);
}

void CQvImage::ThreeLevelMono() {
  if (!engine::BeginEffect(*this) || !HasDiffusionArea(*this)) return;
  Diffuse<true>(*this, ThreeLevel);
}
