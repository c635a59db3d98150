#include "effects/previews/GaussianPreviews.h"

#include <gtest/gtest.h>

#include "tests/effects/engine/GaussianReference.h"
#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;

struct Size {
  int width, height;
};
const Size kSizes[] = {{40, 30}, {7, 50}, {1, 1}, {3, 2}};

// One line of the region (a row, or a column) as a picture of its own.
preview::Region Line(const preview::Region& r, int index, bool row) {
  preview::Region line(row ? r.width : 1, row ? 1 : r.height);
  for (int i = 0; i < (row ? r.width : r.height); ++i)
    std::copy_n(row ? r.At(i, index) : r.At(index, i), 3, row ? line.At(i, 0) : line.At(0, i));
  return line;
}

// The blur dialog's gaussians are the whole-picture gaussian with the region
// standing for the picture; a row (column) alone is a picture whose other
// pass leaves it as it is.
TEST(GaussianPreviews, AreTheGaussianBlurOfTheRegion) {
  for (const Size& size : kSizes)
    for (double sigma : {3.0, 5.0, 30.0}) {
      SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " sigma " << sigma);
      const preview::Region src = RandomRegion(size.width, size.height, size.width + 3u * size.height);
      const auto blur = [&](CQvImage& img) { img.GaussianBlur(sigma); };
      EXPECT_TRUE(Same(OnEngine(src, blur), preview::Gaussian(src, sigma, preview::GaussianAxes::kBoth)));
      const preview::Region rows = preview::Gaussian(src, sigma, preview::GaussianAxes::kRows);
      const preview::Region columns = preview::Gaussian(src, sigma, preview::GaussianAxes::kColumns);
      for (int y = 0; y < size.height; ++y)
        ASSERT_TRUE(Same(OnEngine(Line(src, y, true), blur), Line(rows, y, true))) << "row " << y;
      for (int x = 0; x < size.width; ++x)
        ASSERT_TRUE(Same(OnEngine(Line(src, x, false), blur), Line(columns, x, false))) << "column " << x;
    }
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
