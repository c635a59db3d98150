#include "effects/previews/GaussianPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/effects/engine/GaussianReference.h"
#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;
using previewtest::Size;

const Size kSizes[] = {{40, 30}, {7, 50}, {1, 1}, {3, 2}, {5, 12}};

// The blur dialog's gaussian as its text reads, on the region in screen
// order: weights exp(-k^2 / (2 sigma^2)) in extended precision; per output
// pixel the weight sum and the channel sums start from 0 and take the
// offsets k = -R .. R (R = trunc(3 sigma)) that lie inside the region, in
// that order, so a column is summed from the region's top down; each sum is
// divided by the weight sum, 255 above 255, 0 below 0, else truncated.
preview::Region GaussianPassReference(const preview::Region& a, double sigma, bool alongRows) {
  using Extended = long double;
  const int reach = static_cast<int>(3 * sigma);
  const Extended s = sigma;
  preview::Region b(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Extended weights = 0, sums[3] = {0, 0, 0};
      for (int k = -reach; k <= reach; ++k) {
        const int sx = alongRows ? x + k : x, sy = alongRows ? y : y + k;
        if (sx < 0 || sx >= a.width || sy < 0 || sy >= a.height) continue;
        const Extended w = std::exp(-static_cast<Extended>(k) * k / (2 * (s * s)));
        weights += w;
        for (int c = 0; c < 3; ++c) sums[c] += w * a.At(sx, sy)[c];
      }
      for (int c = 0; c < 3; ++c) {
        const Extended q = sums[c] / weights;
        b.At(x, y)[c] = q > 255 ? 255 : q < 0 ? 0 : static_cast<BYTE>(static_cast<int>(q));
      }
    }
  return b;
}

preview::Region GaussianReference(const preview::Region& a, double sigma, preview::GaussianAxes axes) {
  switch (axes) {
    case preview::GaussianAxes::kRows: return GaussianPassReference(a, sigma, true);
    case preview::GaussianAxes::kColumns: return GaussianPassReference(a, sigma, false);
    case preview::GaussianAxes::kBoth: break;
  }
  return GaussianPassReference(GaussianPassReference(a, sigma, true), sigma, false);
}

// A flat region, one level per channel: wherever a window is cut by the
// region's edge its mean lands on a whole level, and the order of the sums
// decides the last bit.
preview::Region Flat(int width, int height, int seed) {
  static constexpr BYTE kLevels[] = {41, 59, 63, 77, 82, 100, 128, 200, 254, 255};
  preview::Region r(width, height);
  for (size_t i = 0; i < r.bgr.size(); ++i) r.bgr[i] = kLevels[(seed + 3 * (i % 3)) % 10];
  return r;
}

// The blur dialog's gaussians blur the region with its own pixels, columns
// summed from the top; busy and flat regions, windows wider than the region.
TEST(GaussianPreviews, AreTheRegionsGaussianSummedDownTheScreen) {
  const preview::GaussianAxes axes[] = {preview::GaussianAxes::kBoth, preview::GaussianAxes::kRows,
                                        preview::GaussianAxes::kColumns};
  for (const Size& size : kSizes)
    for (double sigma : {3.0, 5.0, 30.0})
      for (const preview::Region& src : {RandomRegion(size.width, size.height, size.width + 3u * size.height),
                                         Flat(size.width, size.height, 0), Flat(size.width, size.height, 1)})
        for (preview::GaussianAxes axis : axes)
          EXPECT_TRUE(Same(GaussianReference(src, sigma, axis), preview::Gaussian(src, sigma, axis)))
              << size.width << " x " << size.height << " sigma " << sigma << " axes " << static_cast<int>(axis);
}

// Where the window is cut by the region's edge the order matters: a flat
// column of 41 three pixels high at sigma 3 keeps 41 in its top pixel and
// loses a level in its bottom one; the full effect, which sums the other
// way, does the reverse.
TEST(GaussianPreviews, TopDownSumsDifferFromTheOperationsAtTheEdges) {
  preview::Region column(1, 3);
  std::fill(column.bgr.begin(), column.bgr.end(), BYTE{41});
  const preview::Region shown = preview::Gaussian(column, 3.0, preview::GaussianAxes::kBoth);
  EXPECT_EQ(shown.At(0, 0)[0], 41);
  EXPECT_EQ(shown.At(0, 2)[0], 40);
  const preview::Region full = OnEngine(column, [](CQvImage& img) { img.GaussianBlur(3.0); });
  EXPECT_EQ(full.At(0, 0)[0], 40);
  EXPECT_EQ(full.At(0, 2)[0], 41);
}

// The detail preview as its text reads, on the region's own rows (row 0 at
// the top): each pass adds its samples from offset -3 sigma to +3 sigma, so
// the column pass adds the rows above the pixel first; both passes stored as
// bytes (limited, then truncated), the unsharp step on the blurred byte in
// double precision, then the region's means brought back.
preview::Region DetailReference(const preview::Region& src, int sigma, float amount) {
  const int w = src.width, h = src.height;
  enginetest::Layer base;
  base.width = w, base.height = h, base.stride = 3LL * w;
  base.bytes = src.bgr;
  const enginetest::PlainGaussian g(sigma);
  enginetest::Layer rows = base, blurred = base, out = base;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rows.at(x, y, c) = enginetest::StoreByte(g.At(base, x, y, c, true));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) blurred.at(x, y, c) = enginetest::StoreByte(g.At(rows, x, y, c, false));
  const double a = amount;
  double before[3] = {}, after[3] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        out.at(x, y, c) = enginetest::StoreByte((1 + a) * base.at(x, y, c) - a * blurred.at(x, y, c));
        before[c] += base.at(x, y, c);
        after[c] += out.at(x, y, c);
      }
  preview::Region result(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        result.At(x, y)[c] = enginetest::StoreByte(out.at(x, y, c) - (after[c] / (w * h) - before[c] / (w * h)));
  return result;
}

// Random regions, and regions of two flat bands (the top rows one grey, the
// bottom rows another) on which the column sums come out on the other side
// of a whole number when they add the rows from the bottom up.
TEST(GaussianPreviews, DetailTakesTheBlurredByte) {
  for (const Size& size : kSizes)
    for (int sigma : {5, 17, 29})
      for (float amount : {0.1f, 0.5f, 1.0f}) {
        const preview::Region src = RandomRegion(size.width, size.height, 5u * size.width + sigma);
        EXPECT_TRUE(Same(DetailReference(src, sigma, amount), preview::Detail(src, sigma, amount)))
            << size.width << " x " << size.height << " sigma " << sigma << " amount " << amount;
      }
  struct Bands {
    int width, height, top, bottom;
  };
  for (const Bands& b : {Bands{2, 12, 50, 51}, Bands{2, 31, 0, 51}, Bands{2, 40, 128, 51}}) {
    preview::Region src(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) std::fill_n(src.At(x, y), 3, static_cast<BYTE>(y < b.height / 2 ? b.top : b.bottom));
    EXPECT_TRUE(Same(DetailReference(src, 5, 0.5f), preview::Detail(src, 5, 0.5f)))
        << b.width << " x " << b.height << " bands " << b.top << " over " << b.bottom;
  }
}

}  // namespace
