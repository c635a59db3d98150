// The outline and sketch previews: the convolutions against the commands'
// on the region's interior and against a straightforward reference, the
// per-pixel steps against their worked numbers, and every pipeline against
// its steps run one by one.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "effects/dialogs/CMetalDlg.h"
#include "effects/edges/kernels/EdgeKernels.h"
#include "effects/edges/kernels/EdgePreviews.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/SprayPreviews.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::RandomRegion;

namespace {

// The metal tone step as its dialog defines it: grey first (0.11 blue +
// 0.59 green + 0.30 red, limited, truncated) when asked, then each channel c
// through 255 - trunc((255 - M[c]) x depth / 10), M[c] = 255 - |36 - c mod 73|.
Region ReferenceMetal(const Region& source, int depth, bool grey) {
  Region out = source;
  for (size_t i = 0; i < out.bgr.size(); i += 3) {
    if (grey) {
      double g = 0.11 * out.bgr[i] + 0.59 * out.bgr[i + 1] + 0.30 * out.bgr[i + 2];
      g = g > 255 ? 255 : g < 0 ? 0 : g;
      out.bgr[i] = out.bgr[i + 1] = out.bgr[i + 2] = static_cast<BYTE>(g);
    }
    for (int c = 0; c < 3; ++c) {
      const int v = out.bgr[i + c];
      const int m = 255 - std::abs(36 - v % 73);
      out.bgr[i + c] = static_cast<BYTE>(255 - (255 - m) * depth / 10);
    }
  }
  return out;
}

Region Filled(int w, int h, std::array<BYTE, 3> bgr) {
  Region r(w, h);
  for (size_t i = 0; i < r.bgr.size(); i += 3)
    for (int c = 0; c < 3; ++c) r.bgr[i + c] = bgr[c];
  return r;
}

std::array<BYTE, 3> Pixel(const Region& r, int x, int y) { return {r.At(x, y)[0], r.At(x, y)[1], r.At(x, y)[2]}; }

}  // namespace

// On screen the preview's kernels weigh the neighbours the commands' weigh:
// inside the band of the kernel's radius the preview is the command run on
// a picture of the region, and the band is white.
TEST(EdgePreviewsTest, ConvolutionsMatchTheCommandsInsideTheirWhiteBand) {
  struct Key {
    int direction, level, strength;
  };
  const Region source = RandomRegion(31, 23, 7);
  for (const Key& k : {Key{0, 1, 1}, Key{1, 3, 2}, Key{2, 5, 1}, Key{5, 2, 2}, Key{6, 4, 3}, Key{8, 3, 3}}) {
    SCOPED_TRACE(std::to_string(k.direction) + " " + std::to_string(k.level) + " " + std::to_string(k.strength));
    const int e = k.level;
    const kernels::Kernel stored = kernels::BuildOutlineKernel(k.direction, k.level, k.strength, kernels::RowOrder::kStored);
    const Region plain = preview::OutlinePreview(source, k.direction, k.level, k.strength);
    const Region plainCommand = previewtest::OnEngine(source, [&](CQvImage& img) {
      img.Convolve(stored.Data(), stored.size, stored.divisor);
    });
    EXPECT_TRUE(previewtest::SameIn(plainCommand, plain, e, e, source.width - e, source.height - e));
    EXPECT_TRUE(previewtest::WhiteOutside(plain, e, e, source.width - e, source.height - e));
    const Region inverted = preview::SketchEdge(source, k.direction, k.level, k.strength);
    const Region invertedCommand = previewtest::OnEngine(source, [&](CQvImage& img) {
      img.ConvolveInverted(stored.Data(), stored.size, stored.divisor);
    });
    EXPECT_TRUE(previewtest::SameIn(invertedCommand, inverted, e, e, source.width - e, source.height - e));
    EXPECT_TRUE(previewtest::WhiteOutside(inverted, e, e, source.width - e, source.height - e));
  }
  // No kernel: the region as it is.
  EXPECT_TRUE(previewtest::Same(source, preview::OutlinePreview(source, 4, 3, 2)));
  EXPECT_TRUE(previewtest::Same(source, preview::SketchEdge(source, 0, 2, 3)));
}

// 255 minus the quotient, limited, by the plain reading of the sum, with a
// divisor other than 1; a region no wider than the kernel is all white.
TEST(EdgePreviewsTest, InvertedConvolutionAgainstItsReference) {
  for (const auto& [w, h] : {std::array<int, 2>{9, 8}, {3, 3}, {2, 5}}) {
    const Region source = RandomRegion(w, h, 3);
    for (int p = 1; p <= 5; ++p) {
      const kernels::Kernel k = kernels::PressureKernel(p);
      Region expected = source;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) {
            if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) {
              expected.At(x, y)[c] = 255;
              continue;
            }
            int sum = 0;
            for (int i = 0; i < 3; ++i)
              for (int j = 0; j < 3; ++j) sum += k.At(i, j) * source.At(x - 1 + j, y - 1 + i)[c];
            const int v = 255 - sum / k.divisor;
            expected.At(x, y)[c] = static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v);
          }
      EXPECT_TRUE(previewtest::Same(expected, preview::ConvolveInteriorInverted(source, k))) << w << " " << h;
    }
  }
}

TEST(EdgePreviewsTest, PixelStepsGiveTheirWorkedNumbers) {
  const int w = 24, h = 22;  // (12, 11) lies outside the 10-pixel margin
  struct Case {
    const char* name;
    std::array<BYTE, 3> in;  // blue, green, red
    std::function<Region(const Region&)> step;
    std::array<BYTE, 3> out;
  };
  const auto blendOver = [](std::array<BYTE, 3> edge) {
    return [edge](const Region& r) { return preview::TraceBlend(r, Filled(r.width, r.height, edge)); };
  };
  const Case cases[] = {
      // The trace core's example: the edge at grey 55 weighs the colour by 200.
      {"blend 55", {50, 100, 200}, blendOver({55, 55, 55}), {94, 133, 211}},
      {"blend black edge", {50, 100, 200}, blendOver({0, 0, 0}), {50, 100, 200}},
      {"blend white edge", {50, 100, 200}, blendOver({255, 255, 255}), {255, 255, 255}},
      {"levels 254", {254, 255, 3}, [](const Region& r) { return preview::SketchLevels(r, 254, false); }, {0, 255, 0}},
      {"levels 0", {17, 128, 250}, [](const Region& r) { return preview::SketchLevels(r, 0, false); }, {17, 128, 250}},
      // 255 / 55 x (c - 200): 60 -> 0, 210 -> 46.36, 250 -> 231.8.
      {"levels 200", {60, 210, 250}, [](const Region& r) { return preview::SketchLevels(r, 200, false); },
       {0, 46, 231}},
      // grey of the unrounded 0, 46.36, 231.8: 0.3 x 231.8 + 0.59 x 46.36 = 96.9.
      {"levels 200 grey", {60, 210, 250}, [](const Region& r) { return preview::SketchLevels(r, 200, true); },
       {96, 96, 96}},
      // grey 0.3 x 100 + 0.59 x 100 + 0.11 x 100 = 100 (in double just below).
      {"threshold at the grey", {100, 100, 100}, [](const Region& r) { return preview::SketchThreshold(r, 100); },
       {0, 0, 0}},
      {"threshold below", {101, 101, 101}, [](const Region& r) { return preview::SketchThreshold(r, 100); },
       {255, 255, 255}},
      {"threshold 0", {0, 0, 1}, [](const Region& r) { return preview::SketchThreshold(r, 0); }, {255, 255, 255}},
      {"threshold 254", {250, 255, 250}, [](const Region& r) { return preview::SketchThreshold(r, 254); },
       {0, 0, 0}},
      {"contrast 0", {3, 128, 252}, [](const Region& r) { return preview::SketchContrast(r, 0); }, {3, 128, 252}},
      // 255 / 55 x (c - 100): 100 -> 0, 155 -> 255, 128 -> 129.8.
      {"contrast 100", {100, 155, 128}, [](const Region& r) { return preview::SketchContrast(r, 100); },
       {0, 255, 129}},
  };
  for (const Case& c : cases) {
    const Region out = c.step(Filled(w, h, c.in));
    EXPECT_EQ(Pixel(out, 12, 11), c.out) << c.name;
  }
}

// The steps that take the margin rule paint the outer 10 pixels white; the
// levels do not; a region 20 pixels wide or less has nothing but margin.
TEST(EdgePreviewsTest, MarginRule) {
  const Region source = Filled(25, 23, {0, 0, 0});
  const Region black = Filled(25, 23, {0, 0, 0});
  for (const Region& r : {preview::TraceBlend(source, black), preview::SketchThreshold(source, 100),
                          preview::SketchContrast(source, 50)}) {
    EXPECT_TRUE(previewtest::WhiteOutside(r, 10, 10, 15, 13));
    EXPECT_EQ(Pixel(r, 10, 10), (std::array<BYTE, 3>{0, 0, 0}));
    EXPECT_EQ(Pixel(r, 14, 12), (std::array<BYTE, 3>{0, 0, 0}));
  }
  EXPECT_EQ(Pixel(preview::SketchLevels(source, 0, true), 0, 0), (std::array<BYTE, 3>{0, 0, 0}));
  const Region narrow = RandomRegion(20, 40, 1);
  for (int mode : {0, 3, 6, 9}) {
    const Region r = preview::SketchPreview(narrow, {mode, 0, 3, 2, 2, 30, 40}, &ReferenceMetal);
    EXPECT_TRUE(previewtest::WhiteOutside(r, 0, 0, 0, 0)) << mode;
  }
}

// Each mode's pipeline is its steps, each on the result of the one before.
TEST(EdgePreviewsTest, EveryPipelineIsItsStepsRunOneByOne) {
  using namespace preview;
  const Region source = RandomRegion(41, 37, 11);
  struct Case {
    SketchControls controls;
    std::function<Region()> steps;
  };
  const auto edge = [&](const Region& r, const SketchControls& c) {
    return SketchEdge(r, c.direction, c.sensitivity, c.strength);
  };
  const auto ink = [&](const SketchControls& c, bool grey) {
    return edge(ReferenceMetal(SketchSmoothing(source, c.blur), 80 - c.brightness, grey), c);
  };
  const auto traced = [&](const SketchControls& c) { return TraceBlend(source, edge(source, c)); };
  const SketchControls m0{0, 2, 4, 3, 3, 25, 40}, m1{1, 7, 2, 1, 5, 70, 100}, m2{2, 0, 3, 2, 0, 10, 200};
  const SketchControls m3{3, 6, 5, 5}, m4{4, 0, 3, 2, 4, 200}, m5{5, 1, 2, 2, 1, 120}, m6{6, 8, 3, 1, 5, 250};
  const SketchControls m7{7, 3, 1, 1, 7, 200}, m8{8, 5, 4, 2, 15, 90}, m9{9, 2, 3, 3, 3, 250};
  const Case cases[] = {
      {m0, [&] { return SketchContrast(ink(m0, false), m0.sharpness); }},
      {m1, [&] { return SketchContrast(ink(m1, true), m1.sharpness); }},
      // 黒インク keeps its colours in the preview's metal step.
      {m2, [&] { return SketchThreshold(ink(m2, false), m2.sharpness); }},
      {m3, [&] { return traced(m3); }},
      {m4, [&] { return SketchLevels(PressureSharpening(traced(m4), m4.blur), m4.brightness, false); }},
      {m5, [&] { return SketchLevels(PressureSharpening(traced(m5), m5.blur), m5.brightness, true); }},
      {m6, [&] { return SketchThreshold(PressureSharpening(traced(m6), m6.blur), m6.brightness); }},
      {m7, [&] { return SketchLevels(Spray(traced(m7), m7.blur), m7.brightness, false); }},
      {m8, [&] { return SketchLevels(Spray(traced(m8), m8.blur), m8.brightness, true); }},
      {m9, [&] { return SketchThreshold(Spray(traced(m9), m9.blur), m9.brightness); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.controls.mode));
    const Region expected = c.steps();
    const Region got = SketchPreview(source, c.controls, &ReferenceMetal);
    EXPECT_TRUE(previewtest::Same(expected, got));
    EXPECT_FALSE(previewtest::Same(source, got));
  }
  // Without a direction the edge step is left out.
  const SketchControls none{4, -1, 3, 2, 4, 200};
  EXPECT_TRUE(previewtest::Same(
      SketchLevels(PressureSharpening(TraceBlend(source, source), 4), 200, false), SketchPreview(source, none, &ReferenceMetal)));
  // Another mode shows the region unprocessed.
  EXPECT_TRUE(previewtest::Same(source, SketchPreview(source, {10, 0, 3, 2}, &ReferenceMetal)));
}

// The metal dialog's preview, which the ink modes run, greys first and then
// maps every channel through the curve.
TEST(EdgePreviewsTest, MetalToneStepIsTheMetalDialogsPreview) {
  const Region source = RandomRegion(23, 19, 5);
  for (int depth : {10, 37, 70})
    for (bool grey : {false, true})
      EXPECT_TRUE(previewtest::Same(ReferenceMetal(source, depth, grey), CMetalDlg::PreviewMetal(source, depth, grey)))
          << depth << " " << grey;
}

// A flat region has no edges: every mode shows white.
TEST(EdgePreviewsTest, FlatRegionsPreviewWhite) {
  const Region flat = Filled(60, 50, {30, 140, 220});
  for (int mode = 0; mode <= 9; ++mode) {
    const preview::SketchControls c{mode, 0, 5, 5, mode <= 2 ? 5 : 3, mode <= 2 ? 10 : 0, mode == 2 ? 254 : 100};
    EXPECT_TRUE(previewtest::WhiteOutside(preview::SketchPreview(flat, c, &ReferenceMetal), 0, 0, 0, 0)) << mode;
  }
}
