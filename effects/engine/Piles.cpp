// Piles, random tiles and brightness piles: bands `thickness` rows (or
// columns) thick cut into strands of random length (StrandBands.h), with a
// linear ramp of k x step levels over every strand, k growing by one per
// pixel from its start or towards its start from its end, beginning at the
// band's second number for a band's first strand. Piles fill a strand from
// one source pixel on the band's first row (column); brightness piles ramp
// every pixel's own colour. Per channel v = src +- k x step in double,
// stored as 255 from 255 up, 0 from 0 down, else truncated. Vertical strands
// start at the bottom row. One progress step of `thickness` per band.
#include <algorithm>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/StrandBands.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"

namespace {

// 255 from 255 up, 0 from 0 down, else truncated: limiting the double to
// 0 .. 255 first gives the same byte without a branch (the ramp saturates at
// unpredictable places).
inline BYTE RampByte(BYTE src, double ramp) {
  const double v = src + ramp;
  return static_cast<BYTE>(static_cast<int>(std::min(std::max(v, 0.0), 255.0)));
}

// kHorizontal: strands along rows; kFromEnd: the ramp grows towards the
// strand's start; kOwnPixel: brightness pile, each pixel ramps its own colour.
template <bool kHorizontal, bool kFromEnd, bool kOwnPixel>
void Pile(CQvImage& img, int length, double step, int thickness, int brighten) {
  if (!engine::BeginEffect(img)) return;
  // A length below 2 draws only empty strands, so the walk would never
  // advance, and a thickness below 1 never leaves the first band: both are
  // raised to their smallest working value.
  const int maxLength = length < 2 ? 2 : length;
  const int bandThickness = thickness < 1 ? 1 : thickness;
  // src - k x step is exactly src + k x (-step).
  const double signedStep = brighten ? step : -step;
  crt::srand(0);
  const engine::StrandGeometry g(img, kHorizontal);
  engine::WalkStrandBands(
      g, maxLength, bandThickness, [](int len) { return len / 2 + 1; },
      [&](const engine::Strand& st) {
        const BYTE* colour = img.basePixels + g.Offset(st.source, st.bandStart);
        const int last = st.start + st.length - 1;
        engine::ForStrandPixels(g, st, [&](int a, int b) {
          const int k = st.rampStart + (kFromEnd ? last - a : a - st.start);
          const double ramp = k * signedStep;
          const long long at = g.Offset(a, b);
          const BYTE* src = kOwnPixel ? img.basePixels + at : colour;
          BYTE* out = img.pixels + at;
          out[0] = RampByte(src[0], ramp);
          out[1] = RampByte(src[1], ramp);
          out[2] = RampByte(src[2], ramp);
        });
      });
}

constexpr bool kAlongRows = true;
constexpr bool kAlongColumns = false;
constexpr bool kFromEnd = true;
constexpr bool kFromStart = false;
constexpr bool kStrandColour = false;
constexpr bool kOwnColour = true;

}  // namespace

void CQvImage::PileHorizontal(int length, double step, int thickness, int brighten) {
  Pile<kAlongRows, kFromEnd, kStrandColour>(*this, length, step, thickness, brighten);
}

void CQvImage::PileHorizontalAlt(int length, double step, int thickness, int brighten) {
  Pile<kAlongRows, kFromStart, kStrandColour>(*this, length, step, thickness, brighten);
}

void CQvImage::PileVertical(int length, double step, int thickness, int brighten) {
  Pile<kAlongColumns, kFromStart, kStrandColour>(*this, length, step, thickness, brighten);
}

void CQvImage::PileVerticalAlt(int length, double step, int thickness, int brighten) {
  Pile<kAlongColumns, kFromEnd, kStrandColour>(*this, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileHorizontal(int length, double step, int thickness, int brighten) {
  Pile<kAlongRows, kFromEnd, kOwnColour>(*this, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileHorizontalAlt(int length, double step, int thickness, int brighten) {
  Pile<kAlongRows, kFromStart, kOwnColour>(*this, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileVertical(int length, double step, int thickness, int brighten) {
  Pile<kAlongColumns, kFromEnd, kOwnColour>(*this, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileVerticalAlt(int length, double step, int thickness, int brighten) {
  Pile<kAlongColumns, kFromStart, kOwnColour>(*this, length, step, thickness, brighten);
}
