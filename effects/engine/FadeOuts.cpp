// Fade-outs: the picture blends into one colour towards an edge, or outwards
// from a centre to the reach of a circle.
//
// Input basePixels, output pixels, one row frame per stored row, bottom row
// first. Each channel of the pixel is mixed with the same channel of the
// colour (0x00BBGGRR) in double precision (GradationKernels.h), then clamped to
// 0 .. 255 and truncated. No luminance is involved. The rows are computed by
// the cores of GradationCores.h, which the colour filter dialog's preview
// runs too.
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GradationCores.h"

namespace gradation {

StraightFadeRows::StraightFadeRows(const engine::PixelView& planes, bool alongColumns, bool pixelNear, COLORREF colour,
                                   double bias)
    : p_(planes), alongColumns_(alongColumns), pixelNear_(pixelNear), colour_(colour), bias_(bias) {
  if (alongColumns)
    for (int x = 0; x < p_.width; ++x) columnBlends_.push_back(StraightBlend(x, p_.width - 1, bias));
}

void StraightFadeRows::operator()(int row) const {
  const BYTE* in = p_.SourceRow(row);
  BYTE* out = p_.TargetRow(row);
  const Blend rowBlend = StraightBlend(p_.height - 1 - row, p_.height - 1, bias_);
  for (int x = 0; x < p_.width; ++x)
    FadePixel(colour_, pixelNear_, alongColumns_ ? columnBlends_[x] : rowBlend, in + x * 3, out + x * 3);
}

CircleFadeRows::CircleFadeRows(const engine::PixelView& planes, COLORREF colour, int cx, int cy, double bias)
    : p_(planes),
      colour_(colour),
      cx_(cx),
      cy_(cy),
      bias_(bias),
      reach_(RadialReach(Radial::Circle, planes.width, planes.height, cx, cy)) {}

void CircleFadeRows::operator()(int row) const {
  const BYTE* in = p_.SourceRow(row);
  BYTE* out = p_.TargetRow(row);
  const int dy = cy_ - row;
  for (int x = 0; x < p_.width; ++x) {
    const double d = RadialDistance(Radial::Circle, cx_ - x, dy);
    FadePixel(colour_, true, RadialBlend(d, reach_, bias_), in + x * 3, out + x * 3);
  }
}

}  // namespace gradation

namespace {

// Straight fades. The axis runs from the left (top) edge; pixelNear says
// whether the picture or the colour lies at that start end.
void StraightFade(CQvImage& img, bool alongColumns, bool pixelNear, COLORREF colour, double bias) {
  if (!engine::BeginEffect(img)) return;
  const gradation::StraightFadeRows rows(engine::LayerView(img), alongColumns, pixelNear, colour, bias);
  engine::RunRowsInParallel(img, [&](int y, int) { rows(y); });
}

}  // namespace

void CQvImage::FadeOutRight(COLORREF color, double bias) { StraightFade(*this, true, true, color, bias); }

void CQvImage::FadeOutLeft(COLORREF color, double bias) { StraightFade(*this, true, false, color, bias); }

void CQvImage::FadeOutDown(COLORREF color, double bias) { StraightFade(*this, false, true, color, bias); }

void CQvImage::FadeOutUp(COLORREF color, double bias) { StraightFade(*this, false, false, color, bias); }

void CQvImage::FadeOutCircle(COLORREF color, int cx, int cy, double bias) {
  if (!engine::BeginEffect(*this)) return;
  const gradation::CircleFadeRows rows(engine::LayerView(*this), color, cx, cy, bias);
  engine::RunRowsInParallel(*this, [&](int y, int) { rows(y); });
}
