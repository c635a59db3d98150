/*
 * Checks the kernel previews against the engine and against references written here. One-pass
 * screen-order convolution and focus correction must match the engine's image operations only
 * where the whole kernel fits, and the band around that area must be white. Repeated in-place
 * passes are compared with RepeatedReference, the custom 11 x 11 grid with pixels worked out by
 * hand, and the cell text parser with saturating and unreadable inputs.
 */
#include "effects/previews/KernelPreviews.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using kernels::Kernel;
using kernels::RowOrder;
using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;
using previewtest::SameIn;
using previewtest::Size;
using previewtest::WhiteOutside;

// The small sizes give regions too narrow for a wide kernel; their interior range is empty, so
// SameIn compares nothing and only the all-white band is checked.
const Size kSizes[] = {{30, 24}, {11, 11}, {17, 6}, {3, 3}, {1, 1}};

// The repeated in-place preview as its text reads: rows from the top, each
// result written back at once, a white band of half the kernel.
preview::Region RepeatedReference(const preview::Region& src, const Kernel& k, int passes) {
  // c is the kernel's half width; for an 11-wide kernel c = 5, so a 30 x 24 region is worked for x
  // 5..24 and y 5..18, and a region under 2c + 1 on either side keeps nothing but white.
  const int w = src.width, h = src.height, c = k.size / 2;
  // Working on one int copy lets later windows read values already written in the same pass: a
  // pixel sums neighbours above and to its left that have already changed.
  std::vector<int> work(src.bgr.begin(), src.bgr.end());
  preview::Region out(w, h);
  // Every pixel never written stays 255, which forms the white band; with zero passes the whole
  // result is white.
  std::fill(out.bgr.begin(), out.bgr.end(), BYTE{255});
  for (int pass = 0; pass < passes; ++pass)
    for (int y = c; y < h - c; ++y)
      for (int x = c; x < w - c; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          int sum = 0;
          for (int j = 0; j < k.size; ++j)
            for (int i = 0; i < k.size; ++i)
              sum += work[((y - c + j) * w + (x - c + i)) * 3 + ch] * k.At(j, i);
          // Integer division truncates toward zero before the clamp, so -7 / 2 gives -3 and then
          // 0.
          int v = sum / k.divisor;
          v = v > 255 ? 255 : v < 0 ? 0 : v;
          work[(y * w + x) * 3 + ch] = v;
          out.At(x, y)[ch] = static_cast<BYTE>(v);
        }
  return out;
}

// Where the kernel fits, the preview is what the image's convolution gives
// with the same kernel in stored order; the band it does not fit is white.
TEST(KernelPreviews, OnePassMatchesTheFullConvolutionInsideAWhiteBand) {
  std::vector<Kernel> screenKernels;
  for (int level = 1; level <= 5; ++level) screenKernels.push_back(kernels::BlurPyramid(level));
  for (int level = 1; level <= 5; ++level) screenKernels.push_back(kernels::Sharpen(level));
  for (int d = 0; d < 6; ++d) screenKernels.push_back(kernels::Shake(d, RowOrder::kScreen));
  for (const Size& size : kSizes)
    for (const Kernel& k : screenKernels) {
      const preview::Region src = RandomRegion(size.width, size.height, size.width * 31u + k.size);
      const preview::Region shown = preview::ConvolveInterior(src, k);
      // The engine convolves stored rows, so the screen-order kernel is flipped vertically to
      // weigh the same neighbours there.
      const Kernel stored = kernels::FlipRows(k);
      const preview::Region full =
          OnEngine(src, [&](CQvImage& img) { img.Convolve(stored.Data(), stored.size, stored.divisor); });
      // Only [c, width - c) x [c, height - c) is compared with the engine; outside it the preview
      // only has to be white.
      const int c = k.size / 2;
      EXPECT_TRUE(SameIn(full, shown, c, c, size.width - c, size.height - c)) << "size " << k.size;
      EXPECT_TRUE(WhiteOutside(shown, c, c, size.width - c, size.height - c));
    }
}

// The shake preview of a diagonal shows the command's result: 右斜め mixes
// each pixel's neighbours five down-left and five up-right on screen.
TEST(KernelPreviews, ShakeDiagonalAveragesTheNeighboursTheCommandUses) {
  const preview::Region src = RandomRegion(21, 21, 3u);
  const preview::Region shown = preview::ConvolveInterior(src, kernels::Shake(2, RowOrder::kScreen));
  // Direction 2 is expected to weigh just the pixels five left and five down, and five right and
  // five up, halved by integer division, e.g. (100 + 51) / 2 = 75.
  for (int ch = 0; ch < 3; ++ch)
    EXPECT_EQ(shown.At(10, 10)[ch], (src.At(5, 15)[ch] + src.At(15, 5)[ch]) / 2);
  preview::Region uniform(20, 16);
  std::fill(uniform.bgr.begin(), uniform.bgr.end(), BYTE{77});
  // The white band of 5 implies an 11-wide kernel, leaving x 5..14 and y 5..10 of the 20 x 16
  // region; its corner pixels keeping 77 shows the weights sum to the divisor.
  const preview::Region flat = preview::ConvolveInterior(uniform, kernels::Shake(4, RowOrder::kScreen));
  EXPECT_TRUE(WhiteOutside(flat, 5, 5, 15, 11));
  EXPECT_EQ(flat.At(5, 5)[0], 77);
  EXPECT_EQ(flat.At(14, 10)[2], 77);
}

TEST(KernelPreviews, RepeatedPassesWorkInPlaceFromTheTop) {
  for (const Size& size : {Size{23, 19}, Size{12, 12}, Size{10, 30}}) {
    const preview::Region src = RandomRegion(size.width, size.height, 11u + size.height);
    for (int passes : {2, 6}) {
      const Kernel pyramid = kernels::BlurPyramid(5);
      EXPECT_TRUE(Same(RepeatedReference(src, pyramid, passes), preview::ConvolveRepeated(src, pyramid, passes)));
      for (int d = 1; d <= 9; ++d) {
        const Kernel line = kernels::FlowLine(d, RowOrder::kScreen);
        EXPECT_TRUE(Same(RepeatedReference(src, line, passes), preview::ConvolveRepeated(src, line, passes)))
            << "direction " << d << " passes " << passes;
      }
    }
  }
}

TEST(KernelPreviews, FocusMatchesTheFocusCorrectionInside) {
  for (const Size& size : {Size{26, 22}, Size{12, 11}, Size{5, 30}})
    for (int level = 1; level <= 5; ++level)
      for (float amount : {0.1f, 1.5f, 4.0f}) {
        const Kernel k = kernels::Focus(level);
        const preview::Region src = RandomRegion(size.width, size.height, level * 7u + size.width);
        const preview::Region shown = preview::FocusInterior(src, k, amount);
        const preview::Region full = OnEngine(src, [&](CQvImage& img) {
          img.CorrectFocus(k.Data(), k.size, k.divisor, amount);
        });
        const int c = k.size / 2;
        EXPECT_TRUE(SameIn(full, shown, c, c, size.width - c, size.height - c)) << level << " " << amount;
        EXPECT_TRUE(WhiteOutside(shown, c, c, size.width - c, size.height - c));
      }
}

TEST(KernelPreviews, CustomGridActsAsShown) {
  const preview::Region src = RandomRegion(24, 20, 9u);
  // The 121 cells are an 11 x 11 grid read row by row: index 5 is row 0, column 5, and index 60 is
  // the centre, row 5, column 5.
  int cells[121] = {};
  cells[5] = 1;  // top centre: each pixel takes the one five rows above it
  const preview::Region down = preview::CustomFilter(src, cells, 1);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 19; ++x)
      for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(down.At(x, y)[ch], src.At(x, y - 5)[ch]);
  EXPECT_TRUE(WhiteOutside(down, 5, 5, 19, 15));

  int identity[121] = {};
  identity[60] = 1;
  EXPECT_TRUE(SameIn(src, preview::CustomFilter(src, identity, 1), 5, 5, 19, 15));
  // A 10-wide region has no column where an 11-wide window fits, so the interior is empty and
  // every pixel is white.
  EXPECT_TRUE(WhiteOutside(preview::CustomFilter(RandomRegion(10, 30, 1u), identity, 1), 0, 0, 0, 0));

  // A weight of 0 or no readable weight: the region as it is.
  EXPECT_TRUE(Same(src, preview::CustomFilter(src, cells, 0)));
  EXPECT_TRUE(Same(src, preview::CustomFilter(src, cells, std::nullopt)));

  // Integer division toward zero, then the limits.
  preview::Region seven(12, 12);
  std::fill(seven.bgr.begin(), seven.bgr.end(), BYTE{7});
  // 7 / 2 truncates to 3; with -1 the quotient -3 clamps to 0; with 100, 700 / 2 = 350 clamps to
  // 255; and 7 / -700 truncates to 0.
  EXPECT_EQ(preview::CustomFilter(seven, identity, 2).At(5, 5)[0], 3);
  identity[60] = -1;
  EXPECT_EQ(preview::CustomFilter(seven, identity, 2).At(5, 5)[0], 0);
  identity[60] = 100;
  EXPECT_EQ(preview::CustomFilter(seven, identity, 2).At(5, 5)[0], 255);
  EXPECT_EQ(preview::CustomFilter(seven, identity, -700).At(6, 6)[1], 0);
}

TEST(KernelPreviews, CellsReadLeadingNumbersAndSaturate) {
  struct Case {
    const char* text;
    std::optional<int> number;
    int cell;
  };
  // Leading whitespace is skipped and a sign must touch its digits, so "- 5" is unreadable;
  // overflowing text saturates to INT_MAX or INT_MIN, the cell value is then clamped to the 16-bit
  // range, and unreadable text gives a cell of 0.
  const Case cases[] = {
      {"12", 12, 12},          {"  -7x", -7, -7},        {"+3", 3, 3},
      {"", std::nullopt, 0},   {"abc", std::nullopt, 0}, {"- 5", std::nullopt, 0},
      {"\t40000", 40000, 32767}, {"-40000", -40000, -32768}, {"99999999999999", INT_MAX, 32767},
      {"-99999999999999", INT_MIN, -32768}, {"007", 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preview::ParseLeadingInteger(c.text), c.number) << c.text;
    EXPECT_EQ(preview::KernelCellValue(c.text), c.cell) << c.text;
  }
}

}  // namespace
