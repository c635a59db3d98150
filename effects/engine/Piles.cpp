// Piles, random tiles and brightness piles: bands `thickness` rows (or
// columns) thick cut into strands of random length (StrandBands.h), with a
// linear ramp of k x step levels over every strand, k growing by one per
// pixel from its start or towards its start from its end, beginning at the
// band's second number for a band's first strand. Piles fill a strand from
// one source pixel on the band's first row (column); brightness piles ramp
// every pixel's own colour. Per channel v = src +- k x step in double,
// stored as 255 from 255 up, 0 from 0 down, else truncated. Vertical strands
// start at the bottom row. One progress step of `thickness` per band.
#include "effects/engine/EffectFrame.h"
#include "effects/engine/StrandBands.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"

namespace {

struct PileKind {
  bool horizontal;
  bool rampFromEnd;
  bool ownPixel;  // brightness pile: ramp each pixel's own colour
};

inline BYTE RampByte(BYTE src, double ramp) {
  const double v = src + ramp;
  if (v >= 255) return 255;
  if (v <= 0) return 0;
  return static_cast<BYTE>(static_cast<int>(v));
}

void Pile(CQvImage& img, PileKind kind, int length, double step, int thickness, int brighten) {
  if (!engine::BeginEffect(img)) return;
  // A length below 2 draws only empty strands, so the walk would never
  // advance, and a thickness below 1 never leaves the first band: both are
  // raised to their smallest working value.
  const int maxLength = length < 2 ? 2 : length;
  const int bandThickness = thickness < 1 ? 1 : thickness;
  crt::srand(0);
  const engine::StrandGeometry g(img, kind.horizontal);
  engine::WalkStrandBands(
      g, maxLength, bandThickness, [](int len) { return len / 2 + 1; },
      [&](const engine::Strand& st) {
        const BYTE* colour = img.basePixels + g.Offset(st.source, st.bandStart);
        const int last = st.start + st.length - 1;
        engine::ForStrandPixels(g, st, [&](int a, int b) {
          const int k = st.rampStart + (kind.rampFromEnd ? last - a : a - st.start);
          // src - k x step is exactly src + (-(k x step)).
          const double ramp = brighten ? k * step : -(k * step);
          const long long at = g.Offset(a, b);
          const BYTE* src = kind.ownPixel ? img.basePixels + at : colour;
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

}  // namespace

void CQvImage::PileHorizontal(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongRows, kFromEnd, false}, length, step, thickness, brighten);
}

void CQvImage::PileHorizontalAlt(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongRows, kFromStart, false}, length, step, thickness, brighten);
}

void CQvImage::PileVertical(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongColumns, kFromStart, false}, length, step, thickness, brighten);
}

void CQvImage::PileVerticalAlt(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongColumns, kFromEnd, false}, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileHorizontal(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongRows, kFromEnd, true}, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileHorizontalAlt(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongRows, kFromStart, true}, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileVertical(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongColumns, kFromEnd, true}, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileVerticalAlt(int length, double step, int thickness, int brighten) {
  Pile(*this, {kAlongColumns, kFromStart, true}, length, step, thickness, brighten);
}
