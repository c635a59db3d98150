// Pearl, haze, dull and soft glow: one preparation, four blends.
//
// The operation copies pixels into basePixels itself, sprays pixels (seed 0),
// blurs a copy of the spray six times with the 11 x 11 pyramid kernel (sum
// and divisor 472) on the over layer, takes it back into pixels and drops the
// over layer. The final pass (one row frame per row) blends the original O
// with the blurred spray B: pearl 255 - |O - B| and soft glow |O - B| per
// byte, haze the brighter and dull the darker of O and B by
// Y = (0.11 blue + 0.59 green) + 0.30 red, equal Y keeping B. The base layer
// is freed at the end. The dialog previews blur their own way but blend
// with the same rule (ViewRules.h).
#include <cstdlib>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EffectKernels.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/ViewRules.h"

namespace {

constexpr int kBlurPasses = 6;

// The shared preparation, then the blend of the final pass.
void Glow(CQvImage& img, int spread, engine::GlowKind kind) {
  if (!img.pixels) return;
  img.BackupPixels();
  img.Spray(spread);
  img.SnapshotOver();
  const kernels::Kernel pyramid = kernels::BlurPyramid(5);
  for (int i = 0; i < kBlurPasses; ++i) img.ConvolveOver(pyramid.Data(), pyramid.size, pyramid.divisor);
  img.RestoreFromOver();
  img.FreeOver();
  engine::RunRowsInParallel(img, [&](int y, int) {
    engine::BlendGlow(kind, engine::RowOf(img.pixels, img, y), engine::RowOf(img.basePixels, img, y),
                      img.width);
  });
  img.FreeBase();
}

template <class Choose>
void ByteBlend(BYTE* out, const BYTE* o, int count, Choose&& choose) {
  for (int i = 0; i < count * 3; ++i) out[i] = choose(std::abs(o[i] - out[i]));
}

template <class Replace>
void PixelBlend(BYTE* out, const BYTE* o, int count, Replace&& replace) {
  for (int x = 0; x < count; ++x, out += 3, o += 3)
    if (replace(engine::GreyBlueFirst(o), engine::GreyBlueFirst(out))) out[0] = o[0], out[1] = o[1], out[2] = o[2];
}

}  // namespace

void engine::BlendGlow(GlowKind kind, BYTE* blurred, const BYTE* original, int count) {
  switch (kind) {
    case GlowKind::Pearl:
      ByteBlend(blurred, original, count, [](int difference) { return static_cast<BYTE>(255 - difference); });
      break;
    case GlowKind::SoftGlow:
      ByteBlend(blurred, original, count, [](int difference) { return static_cast<BYTE>(difference); });
      break;
    case GlowKind::Haze:  // the brighter, the blur on a tie
      PixelBlend(blurred, original, count, [](double o, double b) { return o > b; });
      break;
    case GlowKind::Dull:  // the darker, the blur on a tie
      PixelBlend(blurred, original, count, [](double o, double b) { return o < b; });
      break;
  }
}

void CQvImage::Pearl(int spread) { Glow(*this, spread, engine::GlowKind::Pearl); }

void CQvImage::SoftGlow(int spread) { Glow(*this, spread, engine::GlowKind::SoftGlow); }

void CQvImage::Haze(int spread) { Glow(*this, spread, engine::GlowKind::Haze); }

void CQvImage::Dull(int spread) { Glow(*this, spread, engine::GlowKind::Dull); }
