// Sand paintings: a two-axis spray (draws dy then dx, the first mirrored
// candidate inside, SprayDraws.h) that keeps a dot only by comparing the
// luminance Ys of the base pixel it lands from with Yo of the pixel's own
// value in pixels, Y = 0.11 blue + 0.59 green + 0.3 red in double, blue and
// green added first; equality counts as not brighter. Everything else turns
// into a plain ground. Seeded with 0; one progress step per row.
#include "effects/engine/EngineMath.h"
#include "effects/engine/SprayDraws.h"
#include "model/image/CQvImage.h"

namespace {

// What one operation writes: the dot colour when the candidate is brighter,
// else the ground; `outside` when no candidate lies inside.
struct SandRule {
  enum Source { Candidate, Colour, White, Black, Own };
  Source brighter;
  Source notBrighter;
  Source outside;
};

void Sand(CQvImage& img, int spread, COLORREF color, SandRule rule) {
  const engine::SprayDraw draw(spread);
  const BYTE colour[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  static const BYTE kWhite[3] = {255, 255, 255};
  static const BYTE kBlack[3] = {0, 0, 0};
  engine::SprayRows(img, [&](int x, int y, BYTE* out) {
    const int dy = draw();
    const int dx = draw();
    const BYTE* src = engine::MirroredCandidate(img, x, y, dx, dy);
    SandRule::Source which = rule.outside;
    if (src)
      which = engine::GreyBlueFirst(src) > engine::GreyBlueFirst(out) ? rule.brighter
                                                                      : rule.notBrighter;
    switch (which) {
      case SandRule::Candidate: engine::CopyBgr(out, src); break;
      case SandRule::Colour: engine::CopyBgr(out, colour); break;
      case SandRule::White: engine::CopyBgr(out, kWhite); break;
      case SandRule::Black: engine::CopyBgr(out, kBlack); break;
      case SandRule::Own: break;
    }
  });
}

}  // namespace

void CQvImage::SandPainting(int spread) {
  Sand(*this, spread, 0, {SandRule::Candidate, SandRule::White, SandRule::Own});
}

void CQvImage::SandPaintingWhiteBase(int spread, COLORREF color) {
  Sand(*this, spread, color, {SandRule::Colour, SandRule::White, SandRule::White});
}

void CQvImage::SandPaintingBlackBase(int spread, COLORREF color) {
  Sand(*this, spread, color, {SandRule::Black, SandRule::Colour, SandRule::Black});
}
