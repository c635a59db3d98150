// Pearl, haze, dull and soft glow: one preparation, four blends.
//
// The operation copies pixels into basePixels itself, sprays pixels (seed 0),
// blurs a copy of the spray six times with the 11 x 11 pyramid kernel (sum
// and divisor 472) on the over layer, takes it back into pixels and drops the
// over layer. The final pass (one row frame per row) blends the original O
// with the blurred spray B: pearl 255 - |O - B| and soft glow |O - B| per
// byte, haze the brighter and dull the darker of O and B by
// Y = (0.11 blue + 0.59 green) + 0.30 red, equal Y keeping B. The base layer
// is freed at the end.
#include <cstdlib>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EffectKernels.h"
#include "effects/engine/EngineMath.h"

namespace {

constexpr int kBlurPasses = 6;

// The shared preparation, then blend(out, o, b) for every pixel of the final
// pass, out being the pixel of pixels that holds b.
template <class Blend>
void Glow(CQvImage& img, int spread, Blend&& blend) {
  if (!img.pixels) return;
  img.BackupPixels();
  img.Spray(spread);
  img.SnapshotOver();
  const kernels::Kernel pyramid = kernels::BlurPyramid(5);
  for (int i = 0; i < kBlurPasses; ++i) img.ConvolveOver(pyramid.Data(), pyramid.size, pyramid.divisor);
  img.RestoreFromOver();
  img.FreeOver();
  engine::RunRows(img, [&](int y) {
    const BYTE* o = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(img.pixels, img, y);
    for (int x = 0; x < img.width; ++x, o += 3, out += 3) blend(out, o);
  });
  img.FreeBase();
}

template <class Choose>
void ByteBlend(CQvImage& img, int spread, Choose&& choose) {
  Glow(img, spread, [&](BYTE* out, const BYTE* o) {
    for (int k = 0; k < 3; ++k) out[k] = choose(std::abs(o[k] - out[k]));
  });
}

}  // namespace

void CQvImage::Pearl(int spread) {
  ByteBlend(*this, spread, [](int difference) { return static_cast<BYTE>(255 - difference); });
}

void CQvImage::SoftGlow(int spread) {
  ByteBlend(*this, spread, [](int difference) { return static_cast<BYTE>(difference); });
}

void CQvImage::Haze(int spread) {
  Glow(*this, spread, [](BYTE* out, const BYTE* o) {
    if (engine::GreyBlueFirst(o) > engine::GreyBlueFirst(out)) out[0] = o[0], out[1] = o[1], out[2] = o[2];
  });
}

void CQvImage::Dull(int spread) {
  Glow(*this, spread, [](BYTE* out, const BYTE* o) {
    if (engine::GreyBlueFirst(o) < engine::GreyBlueFirst(out)) out[0] = o[0], out[1] = o[1], out[2] = o[2];
  });
}
