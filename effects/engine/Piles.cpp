// Piles, random tiles and brightness piles: bands `thickness` rows (or
// columns) thick cut into strands of random length (StrandBands.h), with a
// linear ramp of k x step levels over every strand, k growing by one per
// pixel from its start or towards its start from its end, beginning at the
// band's second number for a band's first strand. Piles fill a strand from
// one source pixel on the band's first row (column); brightness piles ramp
// every pixel's own colour. Per channel v = src +- k x step in double,
// stored as 255 from 255 up, 0 from 0 down, else truncated. Vertical strands
// start at the bottom row. One progress step of `thickness` per band; the
// bands paint on every core (StrandBands.h). The
// pile dialog's preview runs the same rule on its region (ViewRules.h).
#include <algorithm>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/StrandBands.h"
#include "effects/engine/ViewRules.h"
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
void PileStrands(const engine::PixelView& v, int length, double step, int thickness, int brighten,
                 engine::Rows rows) {
  // A length below 2 draws only empty strands, so the walk would never
  // advance, and a thickness below 1 never leaves the first band: both are
  // raised to their smallest working value.
  const int maxLength = length < 2 ? 2 : length;
  const int bandThickness = thickness < 1 ? 1 : thickness;
  // src - k x step is exactly src + k x (-step).
  const double signedStep = brighten ? step : -step;
  crt::srand(0);
  const engine::StrandGeometry g(v, kHorizontal);
  engine::WalkStrandBands(
      g, maxLength, bandThickness, rows, [](int len) { return len / 2 + 1; },
      [&](const engine::Strand& st) {
        const BYTE* colour = v.source + g.Offset(st.source, st.bandStart);
        const int last = st.start + st.length - 1;
        engine::ForStrandPixels(g, st, [&](int a, int b) {
          const int k = st.rampStart + (kFromEnd ? last - a : a - st.start);
          const double ramp = k * signedStep;
          const long long at = g.Offset(a, b);
          const BYTE* src = kOwnPixel ? v.source + at : colour;
          BYTE* out = v.target + at;
          out[0] = RampByte(src[0], ramp);
          out[1] = RampByte(src[1], ramp);
          out[2] = RampByte(src[2], ramp);
        });
      });
}

// The eight instances, indexed by horizontal, fromEnd and ownPixel.
using PileFn = void (*)(const engine::PixelView&, int, double, int, int, engine::Rows);
template <int kIndex>
constexpr PileFn PileInstance() {
  return &PileStrands<(kIndex & 4) != 0, (kIndex & 2) != 0, (kIndex & 1) != 0>;
}
constexpr PileFn kPiles[8] = {PileInstance<0>(), PileInstance<1>(), PileInstance<2>(), PileInstance<3>(),
                              PileInstance<4>(), PileInstance<5>(), PileInstance<6>(), PileInstance<7>()};

// A routine of CQvImage: its rule on the layers, framed.
void RunPile(CQvImage& img, engine::PileRoutine routine, int length, double step, int thickness,
             int brighten) {
  if (engine::BeginEffect(img))
    engine::Pile(engine::LayerView(img), engine::PileShapeOf(routine), length, step, thickness, brighten,
                 engine::Rows::Framed);
}

}  // namespace

void engine::Pile(const PixelView& v, PileShape shape, int length, double step, int thickness,
                  int brighten, Rows rows) {
  const int index = (shape.horizontal ? 4 : 0) | (shape.fromEnd ? 2 : 0) | (shape.ownPixel ? 1 : 0);
  kPiles[index](v, length, step, thickness, brighten, rows);
}

engine::PileShape engine::PileShapeOf(PileRoutine routine) {
  struct Entry {
    PileRoutine routine;
    PileShape shape;  // horizontal, fromEnd, ownPixel
  };
  static const Entry kShapes[] = {
      {&CQvImage::PileHorizontal, {true, true, false}},
      {&CQvImage::PileHorizontalAlt, {true, false, false}},
      {&CQvImage::PileVertical, {false, false, false}},
      {&CQvImage::PileVerticalAlt, {false, true, false}},
      {&CQvImage::BrightnessPileHorizontal, {true, true, true}},
      {&CQvImage::BrightnessPileHorizontalAlt, {true, false, true}},
      {&CQvImage::BrightnessPileVertical, {false, true, true}},
      {&CQvImage::BrightnessPileVerticalAlt, {false, false, true}},
  };
  for (const Entry& e : kShapes)
    if (e.routine == routine) return e.shape;
  return {};
}

void CQvImage::PileHorizontal(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::PileHorizontal, length, step, thickness, brighten);
}

void CQvImage::PileHorizontalAlt(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::PileHorizontalAlt, length, step, thickness, brighten);
}

void CQvImage::PileVertical(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::PileVertical, length, step, thickness, brighten);
}

void CQvImage::PileVerticalAlt(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::PileVerticalAlt, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileHorizontal(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::BrightnessPileHorizontal, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileHorizontalAlt(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::BrightnessPileHorizontalAlt, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileVertical(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::BrightnessPileVertical, length, step, thickness, brighten);
}

void CQvImage::BrightnessPileVerticalAlt(int length, double step, int thickness, int brighten) {
  RunPile(*this, &CQvImage::BrightnessPileVerticalAlt, length, step, thickness, brighten);
}
