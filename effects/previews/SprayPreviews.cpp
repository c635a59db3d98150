#include "effects/previews/SprayPreviews.h"

#include <cstring>
#include <vector>

#include "effects/engine/EffectKernels.h"
#include "effects/engine/ViewRules.h"
#include "effects/previews/RegionRows.h"
#include "platform/core/ByteRule.h"

namespace preview {

namespace {

using engine::Rows;

// The rule run on the region: the output starts as the region, the rule
// reads the region and writes the output, rows top first.
template <class Rule>
Region OnRegion(const Region& source, Rule&& rule) {
  Region out = source;
  if (!source.Empty()) rule(ScreenView(source, out));
  return out;
}

}  // namespace

Region Spray(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::Spray(v, radius, Rows::Plain); });
}

Region CutGlass(const Region& source, int amplitude) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::CutGlass(v, amplitude, Rows::Plain); });
}

Region BlockGlass(const Region& source, int size) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::BlockGlass(v, size, Rows::Plain); });
}

Region SandPainting(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) {
    engine::SandPainting(v, radius, engine::SandGround::Own, 0, Rows::Plain);
  });
}

Region SprayHorizontal(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::SprayAlong(v, radius, 1, 0, Rows::Plain); });
}

Region SprayVertical(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::SprayAlong(v, radius, 0, 1, Rows::Plain); });
}

// On screen rows (y downwards) the diagonal that rises to the right is the
// one the picture's up-left rule walks on stored rows, and the reverse.
Region SprayUpRight(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::SprayAlong(v, radius, -1, 1, Rows::Plain); });
}

Region SprayUpLeft(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::SprayAlong(v, radius, 1, 1, Rows::Plain); });
}

// The negated angle rises on screen rows as the angle does on stored rows.
Region SprayAngle(const Region& source, int radius, int degrees) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::SprayAngle(v, radius, -degrees, Rows::Plain); });
}

Region CutGlassHorizontal(const Region& source, int amplitude) {
  return OnRegion(source,
                  [&](const engine::PixelView& v) { engine::CutGlassHorizontal(v, amplitude, Rows::Plain); });
}

Region CutGlassVertical(const Region& source, int amplitude) {
  return OnRegion(source,
                  [&](const engine::PixelView& v) { engine::CutGlassVertical(v, amplitude, Rows::Plain); });
}

Region SandPaintingWhiteBase(const Region& source, int radius, COLORREF colour) {
  return OnRegion(source, [&](const engine::PixelView& v) {
    engine::SandPainting(v, radius, engine::SandGround::White, colour, Rows::Plain);
  });
}

Region SandPaintingBlackBase(const Region& source, int radius, COLORREF colour) {
  return OnRegion(source, [&](const engine::PixelView& v) {
    engine::SandPainting(v, radius, engine::SandGround::Black, colour, Rows::Plain);
  });
}

Region SprayOutline(const Region& source, int radius, int sensitivity) {
  return OnRegion(source,
                  [&](const engine::PixelView& v) { engine::SprayOutline(v, radius, sensitivity, Rows::Plain); });
}

Region SprayWhite(const Region& source, int radius) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::SprayWhite(v, radius, Rows::Plain); });
}

Region LinesHorizontal(const Region& source, int runBound) { return RandomMosaicHorizontal(source, runBound, 1); }

Region LinesVertical(const Region& source, int runBound) { return RandomMosaicVertical(source, runBound, 1); }

Region RandomMosaicHorizontal(const Region& source, int runBound, int bandHeight) {
  return OnRegion(source, [&](const engine::PixelView& v) {
    engine::RandomLines(v, true, runBound, bandHeight, Rows::Plain);
  });
}

Region RandomMosaicVertical(const Region& source, int runBound, int bandWidth) {
  return OnRegion(source, [&](const engine::PixelView& v) {
    engine::RandomLines(v, false, runBound, bandWidth, Rows::Plain);
  });
}

Region OilPainting(const Region& source, int radius, int coarseness) {
  return OnRegion(source, [&](const engine::PixelView& v) {
    engine::OilPainting(v, radius, coarseness, engine::GreyOrder::BlueFirst, Rows::Plain);
  });
}

Region FullNoiseColor(const Region& source, int amount) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::FullNoise(v, amount, true, Rows::Plain); });
}

Region FullNoiseGray(const Region& source, int amount) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::FullNoise(v, amount, false, Rows::Plain); });
}

Region EdgesShaded(const Region& source, int threshold, int shade) {
  return OnRegion(source,
                  [&](const engine::PixelView& v) { engine::EdgesShaded(v, threshold, shade, Rows::Plain); });
}

Region EdgesInColor(const Region& source, int threshold, COLORREF colour) {
  return OnRegion(source,
                  [&](const engine::PixelView& v) { engine::EdgesInColor(v, threshold, colour, Rows::Plain); });
}

Region EdgesColor(const Region& source, int threshold) {
  return OnRegion(source, [&](const engine::PixelView& v) { engine::EdgesColor(v, threshold, Rows::Plain); });
}

namespace {

constexpr int kGlowPasses = 6;
constexpr int kGlowReach = 5;  // the kernel's half side: the frame left unblurred
constexpr int kGlowSide = 2 * kGlowReach + 1;

// The kernel's weighted sum over the 11 x 11 window of `from` whose top-left
// byte is `corner`, for kBlock consecutive bytes of a row: the sums stay in
// registers and the fixed-length loop becomes vector code.
constexpr int kBlock = 16;
inline void WindowSums(const BYTE* corner, long long stride, const short* kernel, int* __restrict sums) {
  int acc[kBlock] = {};
  for (int ky = 0; ky < kGlowSide; ++ky, corner += stride)
    for (int kx = 0; kx < kGlowSide; ++kx) {
      const int weight = kernel[ky * kGlowSide + kx];
      const BYTE* __restrict in = corner + kx * 3;
      for (int j = 0; j < kBlock; ++j) acc[j] += weight * in[j];
    }
  for (int j = 0; j < kBlock; ++j) sums[j] = acc[j];
}

// One blur pass: every interior byte of `to` (kGlowReach pixels from each
// edge) gets the kernel's weighted sum of `from` over the 11 x 11 window,
// times 1/472 in double, by the byte rule.
void BlurInterior(const Region& from, Region& to, const short* kernel) {
  const int w = from.width, h = from.height;
  const int count = (w - 2 * kGlowReach) * 3;
  if (count <= 0) return;
  const long long stride = w * 3LL;
  for (int y = kGlowReach; y < h - kGlowReach; ++y) {
    const BYTE* corner = from.Row(y - kGlowReach);
    BYTE* out = to.At(kGlowReach, y);
    int sums[kBlock];
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
      WindowSums(corner + i, stride, kernel, sums);
      for (int j = 0; j < kBlock; ++j) out[i + j] = ByteRule(sums[j] * 0.00211864406779661);
    }
    for (; i < count; ++i) {
      int sum = 0;
      for (int ky = 0; ky < kGlowSide; ++ky)
        for (int kx = 0; kx < kGlowSide; ++kx) sum += kernel[ky * kGlowSide + kx] * corner[ky * stride + kx * 3 + i];
      out[i] = ByteRule(sum * 0.00211864406779661);
    }
  }
}

// The spray of the region, blurred six times inside its 5-pixel frame when
// the region is more than 10 rows high, blended with the region.
Region Glow(const Region& source, int radius, engine::GlowKind kind) {
  Region blurred = source;
  if (source.Empty()) return blurred;
  Region work = Spray(source, radius);
  if (source.height > 2 * kGlowReach) {
    const kernels::Kernel pyramid = kernels::BlurPyramid(kGlowReach);
    for (int pass = 0; pass < kGlowPasses; ++pass) {
      BlurInterior(work, blurred, pyramid.Data());
      work.bgr = blurred.bgr;
    }
  }
  for (int y = 0; y < source.height; ++y) engine::BlendGlow(kind, blurred.Row(y), source.Row(y), source.width);
  return blurred;
}

}  // namespace

Region Pearl(const Region& source, int radius) { return Glow(source, radius, engine::GlowKind::Pearl); }

Region Haze(const Region& source, int radius) { return Glow(source, radius, engine::GlowKind::Haze); }

Region Dull(const Region& source, int radius) { return Glow(source, radius, engine::GlowKind::Dull); }

Region SoftGlow(const Region& source, int radius) { return Glow(source, radius, engine::GlowKind::SoftGlow); }

}  // namespace preview
