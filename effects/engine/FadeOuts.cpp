// Fade-outs: the picture blends into one colour towards an edge, or outwards
// from a centre to the reach of a circle.
//
// Input basePixels, output pixels, one row frame per stored row, bottom row
// first. Each channel of the pixel is mixed with the same channel of the
// colour (0x00BBGGRR) in double precision (GradationKernels.h), then clamped to
// 0 .. 255 and truncated. No luminance is involved.
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GradationKernels.h"

namespace {

using gradation::Blend;

// Straight fades. The axis runs from the left (top) edge; pixelNear says
// whether the picture or the colour lies at that start end.
void StraightFade(CQvImage& img, bool alongColumns, bool pixelNear, COLORREF colour, double bias) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const int h = img.height;
  const long long stride = img.Stride();
  const int length = alongColumns ? w - 1 : h - 1;
  std::vector<Blend> columnBlends;
  if (alongColumns)
    for (int x = 0; x < w; ++x) columnBlends.push_back(gradation::StraightBlend(x, length, bias));
  engine::RunRows(img, [&](int r) {
    const BYTE* in = img.basePixels + r * stride;
    BYTE* out = img.pixels + r * stride;
    const Blend rowBlend = gradation::StraightBlend(h - 1 - r, length, bias);
    for (int x = 0; x < w; ++x)
      gradation::FadePixel(colour, pixelNear, alongColumns ? columnBlends[x] : rowBlend, in + x * 3,
                           out + x * 3);
  });
}

}  // namespace

void CQvImage::FadeOutRight(COLORREF color, double bias) { StraightFade(*this, true, true, color, bias); }

void CQvImage::FadeOutLeft(COLORREF color, double bias) { StraightFade(*this, true, false, color, bias); }

void CQvImage::FadeOutDown(COLORREF color, double bias) { StraightFade(*this, false, true, color, bias); }

void CQvImage::FadeOutUp(COLORREF color, double bias) { StraightFade(*this, false, false, color, bias); }

void CQvImage::FadeOutCircle(COLORREF color, int cx, int cy, double bias) {
  if (!engine::BeginEffect(*this)) return;
  const long long stride = Stride();
  const int reach = gradation::RadialReach(gradation::Radial::Circle, width, height, cx, cy);
  engine::RunRows(*this, [&](int r) {
    const BYTE* in = basePixels + r * stride;
    BYTE* out = pixels + r * stride;
    const int dy = cy - r;
    for (int x = 0; x < width; ++x) {
      const double d = gradation::RadialDistance(gradation::Radial::Circle, cx - x, dy);
      gradation::FadePixel(color, true, gradation::RadialBlend(d, reach, bias), in + x * 3, out + x * 3);
    }
  });
}
