// Sand paintings: a two-axis spray (draws dy then dx, the first mirrored
// candidate inside, SprayDraws.h) that keeps a dot only by comparing the
// luminance Ys of the base pixel it lands from with Yo of the pixel's own
// value in pixels, Y = 0.11 blue + 0.59 green + 0.3 red in double, blue and
// green added first; equality counts as not brighter. Everything else turns
// into a plain ground. Seeded with 0; one progress step per row; the rows run
// on every core, each from its own generator state jumped ahead. The dialog
// previews run the same rule on their regions (ViewRules.h).
#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/SprayDraws.h"
#include "effects/engine/ViewRules.h"
#include "model/image/CQvImage.h"

namespace engine {

void SandPainting(const PixelView& v, int spread, SandGround ground, COLORREF color, Rows rows) {
  // What to write: the dot when the candidate is brighter, else the ground;
  // `outside` when no candidate lies inside (nullptr: keep the pixel).
  static const BYTE kWhite[3] = {255, 255, 255};
  static const BYTE kBlack[3] = {0, 0, 0};
  const BYTE colour[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  const BYTE* brighter = nullptr;  // nullptr: the candidate itself
  const BYTE* notBrighter = kWhite;
  const BYTE* outside = nullptr;
  if (ground == SandGround::White) brighter = colour, outside = kWhite;
  if (ground == SandGround::Black) brighter = kBlack, notBrighter = colour, outside = kBlack;
  const SprayDraw draw(spread);
  SprayRows(v, rows, 2, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int dy = draw(generator);
    const int dx = draw(generator);
    const BYTE* src = MirroredCandidate(v, x, y, dx, dy);
    const BYTE* write = outside;
    if (src) write = GreyBlueFirst(src) > GreyBlueFirst(out) ? (brighter ? brighter : src) : notBrighter;
    if (write) CopyBgr(out, write);
  });
}

}  // namespace engine

void CQvImage::SandPainting(int spread) {
  if (engine::BeginEffect(*this))
    engine::SandPainting(engine::LayerView(*this), spread, engine::SandGround::Own, 0, engine::Rows::Framed);
}

void CQvImage::SandPaintingWhiteBase(int spread, COLORREF color) {
  if (engine::BeginEffect(*this))
    engine::SandPainting(engine::LayerView(*this), spread, engine::SandGround::White, color,
                         engine::Rows::Framed);
}

void CQvImage::SandPaintingBlackBase(int spread, COLORREF color) {
  if (engine::BeginEffect(*this))
    engine::SandPainting(engine::LayerView(*this), spread, engine::SandGround::Black, color,
                         engine::Rows::Framed);
}
