// Printed matter: the picture printed in two or three flat colours (ink, a
// half tone (ink + paper) / 2 per channel rounded down, paper; single-colour
// prints use white paper), judged on Y = 0.11 blue + 0.59 green + 0.3 red in
// double, blue and green added first, never rounded. Ordered prints compare
// trunc(Y) with an n x n threshold matrix indexed by stored row (from the
// bottom) and column. Diffusion prints decide rows and columns 2 .. size-3,
// adding to Y the errors Y(base) - Y(pixels) of twelve earlier neighbours
// weighted 1 3 5 3 1 / 3 5 7 5 3 / 5 7 over 48, then copy the two outer rows
// and columns from two places in; the decided rows run on every core as a
// wavefront (RowWavefront.h), each a few columns behind the row above. One
// progress step per ordered row and per decided diffusion row.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/RowWavefront.h"
#include "model/image/CQvImage.h"

namespace {

using engine::GreyBlueFirst;

// The three colours of a print as blue, green, red bytes, with their Y.
struct PrintColours {
  BYTE dark[3];
  BYTE middle[3];
  BYTE light[3];
  double darkY, middleY, lightY;

  PrintColours(int ink, int paper) {
    const COLORREF i = static_cast<COLORREF>(ink), p = static_cast<COLORREF>(paper);
    const BYTE inkBgr[3] = {GetBValue(i), GetGValue(i), GetRValue(i)};
    const BYTE paperBgr[3] = {GetBValue(p), GetGValue(p), GetRValue(p)};
    for (int c = 0; c < 3; ++c) {
      dark[c] = inkBgr[c];
      light[c] = paperBgr[c];
      middle[c] = static_cast<BYTE>((inkBgr[c] + paperBgr[c]) / 2);
    }
    darkY = GreyBlueFirst(dark);
    middleY = GreyBlueFirst(middle);
    lightY = GreyBlueFirst(light);
  }
};

constexpr int kWhitePaper = 0xFFFFFF;

inline void Put(BYTE* out, const BYTE* colour) {
  out[0] = colour[0];
  out[1] = colour[1];
  out[2] = colour[2];
}

void PrintOrdered(CQvImage& img, const int* matrix, int n, const PrintColours& colours) {
  if (!engine::BeginEffect(img)) return;
  if (!matrix || n < 1) return;  // a matrix of no size has no thresholds
  engine::RunRowsInParallel(img, [&](int y, int) {
    const int* thresholds = matrix + (y % n) * n;
    const BYTE* base = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(img.pixels, img, y);
    for (int x = 0; x < img.width; ++x, base += 3, out += 3) {
      const int v = static_cast<int>(GreyBlueFirst(base));
      Put(out, v > thresholds[x % n] ? colours.light : colours.dark);
    }
  });
}

// The weighted errors of one decided pixel are summed row y-2 from left to
// right, then row y-1 from left to right, then (-2, 0) and (-1, 0): the
// two terms of the pixel's own row come last.
//
// Those two terms are the only link from one pixel to the next, and each is
// the neighbour's input Y minus the Y of one of the kLevels colours, so the
// value of a pixel can be worked out for every level its left neighbour may
// take before that level is known (the same doubles in the same order as the
// pixel-by-pixel reading).
constexpr double kOneIn48 = 0.020833333333333332;

// Columns a diffusion row decides between two looks at the row above.
constexpr int kDiffusionBlock = 128;

// The level of a value: two levels split at 128, three at 86 and 171. The
// sign bit of (limit - v) is v > limit without a branch, which the random
// levels of a print would mispredict half the time.
inline int Above(int v, int limit) { return static_cast<int>(static_cast<unsigned>(limit - v) >> 31); }

template <int kLevels>
inline int Quantise(int v) {
  if constexpr (kLevels == 2) return Above(v, 127);
  else return Above(v, 85) + Above(v, 170);
}

inline double Earlier(const double* e2, const double* e1, int x) {
  return 1 * e2[x - 2] + 3 * e2[x - 1] + 5 * e2[x] + 3 * e2[x + 1] + 1 * e2[x + 2] +
         3 * e1[x - 2] + 5 * e1[x - 1] + 7 * e1[x] + 5 * e1[x + 1] + 3 * e1[x + 2];
}

// Earlier for columns from .. to - 1 into out, two columns per step on the
// vector unit: each lane does the same multiplications and additions in the
// same order as the scalar form, so the doubles are the same.
void EarlierRow(const double* e2, const double* e1, int from, int to, double* out) {
  int x = from;
  const __m128d k3 = _mm_set1_pd(3), k5 = _mm_set1_pd(5), k7 = _mm_set1_pd(7);
  auto at = [](const double* e, int i) { return _mm_loadu_pd(e + i); };
  for (; x + 2 <= to; x += 2) {
    __m128d s = at(e2, x - 2);
    s = _mm_add_pd(s, _mm_mul_pd(k3, at(e2, x - 1)));
    s = _mm_add_pd(s, _mm_mul_pd(k5, at(e2, x)));
    s = _mm_add_pd(s, _mm_mul_pd(k3, at(e2, x + 1)));
    s = _mm_add_pd(s, at(e2, x + 2));
    s = _mm_add_pd(s, _mm_mul_pd(k3, at(e1, x - 2)));
    s = _mm_add_pd(s, _mm_mul_pd(k5, at(e1, x - 1)));
    s = _mm_add_pd(s, _mm_mul_pd(k7, at(e1, x)));
    s = _mm_add_pd(s, _mm_mul_pd(k5, at(e1, x + 1)));
    s = _mm_add_pd(s, _mm_mul_pd(k3, at(e1, x + 2)));
    _mm_storeu_pd(out + x, s);
  }
  for (; x < to; ++x) out[x] = Earlier(e2, e1, x);
}

// The three terms of Y by byte value, so a pixel's Y is two additions of
// the same products.
struct GreyTerms {
  double blue[256], green[256], red[256];
  GreyTerms() {
    for (int v = 0; v < 256; ++v) {
      blue[v] = v * 0.11;
      green[v] = v * 0.59;
      red[v] = v * 0.3;
    }
  }
  double operator()(const BYTE* p) const { return (blue[p[0]] + green[p[1]]) + red[p[2]]; }
};

template <int kLevels>
void PrintDiffusion(CQvImage& img, const PrintColours& colours) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const int h = img.height;
  const long long stride = img.Stride();
  const BYTE* levelColour[3];
  double levelY[3];
  if constexpr (kLevels == 2) {
    levelColour[0] = colours.dark, levelColour[1] = colours.light;
    levelY[0] = colours.darkY, levelY[1] = colours.lightY;
  } else {
    levelColour[0] = colours.dark, levelColour[1] = colours.middle, levelColour[2] = colours.light;
    levelY[0] = colours.darkY, levelY[1] = colours.middleY, levelY[2] = colours.lightY;
  }
  const size_t width = static_cast<size_t>(w > 0 ? w : 0);
  // Errors Y(base) - Y(pixels) of the rows in flight and the two rows above
  // the lowest, in a ring.
  const int ringRows = engine::RowWavefront::RingRows(2);
  std::vector<double> ring(width * static_cast<size_t>(ringRows));
  const GreyTerms grey;
  auto errors = [&](int y) { return ring.data() + static_cast<size_t>(y % ringRows) * width; };
  auto fillErrors = [&](int y, int from, int to) {
    const BYTE* base = img.basePixels + y * stride;
    const BYTE* out = img.pixels + y * stride;
    double* e = errors(y);
    for (int x = from; x < to; ++x) e[x] = grey(base + x * 3) - grey(out + x * 3);
  };
  const bool decides = w > 4;
  if (!decides) {
    for (int y = 2; y <= h - 3; ++y) RowFrame frame;
  } else {
    if (h > 4) {
      fillErrors(0, 0, w);
      fillErrors(1, 0, w);
    }
    // Each thread's own Y, sums of the rows above and levels of its row,
    // made before the pass so that no row can fail while the row after it
    // waits for it.
    struct Scratch {
      std::vector<double> own, earlier;
      std::vector<BYTE> level;
    };
    std::vector<Scratch> scratch(static_cast<size_t>(engine::Slots()));
    for (Scratch& s : scratch) {
      s.own.resize(width);
      s.earlier.resize(width);
      s.level.resize(width);
    }
    // A pixel reads the errors of the two rows above up to two columns to
    // its right: row y may decide column x once row y - 1 has finished
    // column x + 2.
    engine::RunWavefrontRows(
        2, h - 2, [](int) { RowFrame frame; },
        [&](int y, int slot, engine::RowWavefront& wavefront) {
          double* own = scratch[static_cast<size_t>(slot)].own.data();
          double* earlier = scratch[static_cast<size_t>(slot)].earlier.data();
          BYTE* level = scratch[static_cast<size_t>(slot)].level.data();
          const double* e2 = errors(y - 2);
          const double* e1 = errors(y - 1);
          double* e0 = errors(y);
          fillErrors(y, 0, 2);
          const BYTE* base = img.basePixels + y * stride;
          BYTE* out = img.pixels + y * stride;
          for (int x = 0; x < w; ++x) own[x] = grey(base + x * 3);
          unsigned l2 = 0, l1 = 0;
          for (int from = 2; from <= w - 3; from += kDiffusionBlock) {
            const int to = std::min(w - 2, from + kDiffusionBlock);
            wavefront.WaitForRowAbove(y, std::min(w, to + 2));
            EarlierRow(e2, e1, from, to, earlier);
            // Columns 2 and 3 directly, their left neighbours being undecided.
            int x = from;
            for (; x < to && x <= 3; ++x) {
              const double sum = earlier[x] + 5 * e0[x - 2] + 7 * e0[x - 1];
              level[x] = static_cast<BYTE>(Quantise<kLevels>(static_cast<int>(own[x] + sum * kOneIn48)));
              e0[x] = own[x] - levelY[level[x]];
              l2 = l1;
              l1 = level[x];
            }
            // From column 4 on, the level of x-2 is known one pixel before
            // that of x-1: the pixel's value is worked out for every level
            // x-1 may take, and x-1's level only picks one.
            for (; x < to; ++x) {
              const double partial = earlier[x] + 5 * (own[x - 2] - levelY[l2]);
              // The level for each level j of x-1, two bits each at bit 2 j.
              unsigned candidates = 0;
              for (int j = 0; j < kLevels; ++j) {
                const double sum = partial + 7 * (own[x - 1] - levelY[j]);
                const int q = Quantise<kLevels>(static_cast<int>(own[x] + sum * kOneIn48));
                candidates |= static_cast<unsigned>(q) << (2 * j);
              }
              const unsigned l = (candidates >> (2 * l1)) & 3u;
              level[x] = static_cast<BYTE>(l);
              l2 = l1;
              l1 = l;
            }
            for (x = from; x < to; ++x) {
              Put(out + x * 3, levelColour[level[x]]);
              e0[x] = own[x] - levelY[level[x]];
            }
            wavefront.Publish(y, to);
          }
          fillErrors(y, w - 2, w);
          wavefront.Finish(y);
        });
  }
  // A picture under 4 pixels high or wide has no two rows or columns two
  // places in to copy from; it keeps the input picture.
  if (w < 4 || h < 4) {
    for (int y = 0; y < h; ++y)
      std::memmove(img.pixels + y * stride, img.basePixels + y * stride, static_cast<size_t>(w) * 3);
    return;
  }
  const int rowPairs[4][2] = {{0, 2}, {1, 3}, {h - 2, h - 4}, {h - 1, h - 3}};
  for (const auto& pair : rowPairs)
    std::memmove(img.pixels + pair[0] * stride, img.pixels + pair[1] * stride,
                 static_cast<size_t>(w) * 3);
  const int columnPairs[4][2] = {{0, 2}, {1, 3}, {w - 2, w - 4}, {w - 1, w - 3}};
  for (int y = 0; y < h; ++y) {
    BYTE* row = img.pixels + y * stride;
    for (const auto& pair : columnPairs) Put(row + pair[0] * 3, row + pair[1] * 3);
  }
}

}  // namespace

void CQvImage::PrintSingleColorOrdered(const int* matrix, int order, int ink) {
  PrintOrdered(*this, matrix, order, PrintColours(ink, kWhitePaper));
}

void CQvImage::PrintSingleColorDiffusion(int ink) {
  PrintDiffusion<2>(*this, PrintColours(ink, kWhitePaper));
}

void CQvImage::PrintSingleColorThreeLevel(int ink) {
  PrintDiffusion<3>(*this, PrintColours(ink, kWhitePaper));
}

void CQvImage::PrintTwoColorOrdered(const int* matrix, int order, int ink, int paper) {
  PrintOrdered(*this, matrix, order, PrintColours(ink, paper));
}

void CQvImage::PrintTwoColorDiffusion(int ink, int paper) {
  PrintDiffusion<2>(*this, PrintColours(ink, paper));
}

void CQvImage::PrintTwoColorThreeLevel(int ink, int paper) {
  PrintDiffusion<3>(*this, PrintColours(ink, paper));
}
