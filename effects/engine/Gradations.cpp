// The two-colour filter and the twelve gradations.
//
// Input basePixels, output pixels, one row frame per stored row, bottom row
// first. Each output pixel depends only on the base pixel at the same place,
// its position and the arguments. Colours are 0x00BBGGRR; the gradation
// colour is mixed in double precision (GradationKernels.h) and tinted with the
// pixel's luminance on a black or a white base; the output rule clamps to
// 0 .. 255 and truncates.
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GradationKernels.h"

namespace {

using gradation::Blend;
using gradation::MixColour;
using gradation::Radial;

// Straight gradations: the blend depends on one coordinate only, so the
// colour is mixed once per column (left to right) or once per row (top to
// bottom, measured from the top display row).
void StraightGradation(CQvImage& img, bool alongColumns, COLORREF endColour, COLORREF startColour,
                       double bias, bool whiteBase) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const int h = img.height;
  const long long stride = img.Stride();
  const int length = alongColumns ? w - 1 : h - 1;
  std::vector<MixColour> mixes;
  if (alongColumns) {
    mixes.reserve(w);
    for (int x = 0; x < w; ++x)
      mixes.push_back(gradation::GradationMix(endColour, startColour, whiteBase,
                                              gradation::StraightBlend(x, length, bias)));
  }
  engine::RunRows(img, [&](int r) {
    const BYTE* in = img.basePixels + r * stride;
    BYTE* out = img.pixels + r * stride;
    if (alongColumns) {
      for (int x = 0; x < w; ++x) gradation::TintPixel(mixes[x], whiteBase, in + x * 3, out + x * 3);
    } else {
      const int u = h - 1 - r;
      const MixColour m = gradation::GradationMix(endColour, startColour, whiteBase,
                                                  gradation::StraightBlend(u, length, bias));
      for (int x = 0; x < w; ++x) gradation::TintPixel(m, whiteBase, in + x * 3, out + x * 3);
    }
  });
}

// Radial gradations around (cx, cy). The vertical bands depend on the column
// only and are mixed once per column, the horizontal bands once per row. For
// circles and squares the distance within a row depends only on |dx|, so each
// row mixes one colour per horizontal distance and looks it up per pixel.
void RadialGradation(CQvImage& img, Radial shape, COLORREF outerColour, COLORREF centreColour, int cx,
                     int cy, double bias, bool whiteBase) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const long long stride = img.Stride();
  const int reach = gradation::RadialReach(shape, w, img.height, cx, cy);
  const gradation::ColourPair colours = gradation::MakeColourPair(outerColour, centreColour, whiteBase);
  auto mixAt = [&](int dx, int dy) {
    return gradation::GradationMix(
        colours, gradation::RadialBlend(gradation::RadialDistance(shape, dx, dy), reach, bias));
  };
  std::vector<MixColour> mixes;
  if (shape == Radial::CenterLeftRight)
    for (int x = 0; x < w; ++x) mixes.push_back(mixAt(cx - x, 0));
  // Horizontal distances |cx - x| over the row run from 0 (or the nearest
  // edge) to the farthest edge.
  const int farthestDx = std::max(std::abs(cx), std::abs(cx - (w - 1)));
  const int nearestDx = (cx >= 0 && cx < w) ? 0 : std::min(std::abs(cx), std::abs(cx - (w - 1)));
  engine::RunRows(img, [&](int r) {
    const BYTE* in = img.basePixels + r * stride;
    BYTE* out = img.pixels + r * stride;
    const int dy = cy - r;
    if (shape == Radial::CenterLeftRight) {
      for (int x = 0; x < w; ++x) gradation::TintPixel(mixes[x], whiteBase, in + x * 3, out + x * 3);
    } else if (shape == Radial::CenterTopBottom) {
      const MixColour m = mixAt(0, dy);
      for (int x = 0; x < w; ++x) gradation::TintPixel(m, whiteBase, in + x * 3, out + x * 3);
    } else {
      mixes.resize(static_cast<std::size_t>(farthestDx - nearestDx) + 1);
      for (int d = nearestDx; d <= farthestDx; ++d) mixes[d - nearestDx] = mixAt(d, dy);
      for (int x = 0; x < w; ++x)
        gradation::TintPixel(mixes[std::abs(cx - x) - nearestDx], whiteBase, in + x * 3, out + x * 3);
    }
  });
}

}  // namespace

void CQvImage::TwoColorFilter(int red1, int green1, int blue1, int red2, int green2, int blue2) {
  if (!engine::BeginEffect(*this)) return;
  const int light[3] = {blue1 & 0xFF, green1 & 0xFF, red1 & 0xFF};
  const int dark[3] = {blue2 & 0xFF, green2 & 0xFF, red2 & 0xFF};
  const long long stride = Stride();
  engine::RunRows(*this, [&](int r) {
    const BYTE* in = basePixels + r * stride;
    BYTE* out = pixels + r * stride;
    for (int x = 0; x < width; ++x) gradation::TwoColourPixel(light, dark, in + x * 3, out + x * 3);
  });
}

void CQvImage::GradationLeftRight(COLORREF endColor, COLORREF startColor, double bias) {
  StraightGradation(*this, true, endColor, startColor, bias, false);
}
void CQvImage::GradationLeftRightInverse(COLORREF endColor, COLORREF startColor, double bias) {
  StraightGradation(*this, true, endColor, startColor, bias, true);
}
void CQvImage::GradationTopBottom(COLORREF endColor, COLORREF startColor, double bias) {
  StraightGradation(*this, false, endColor, startColor, bias, false);
}
void CQvImage::GradationTopBottomInverse(COLORREF endColor, COLORREF startColor, double bias) {
  StraightGradation(*this, false, endColor, startColor, bias, true);
}

void CQvImage::GradationCircle(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias) {
  RadialGradation(*this, Radial::Circle, outerColor, centreColor, cx, cy, bias, false);
}
void CQvImage::GradationCircleInverse(COLORREF outerColor, COLORREF centreColor, int cx, int cy,
                                      double bias) {
  RadialGradation(*this, Radial::Circle, outerColor, centreColor, cx, cy, bias, true);
}
void CQvImage::GradationCenterLeftRight(COLORREF outerColor, COLORREF centreColor, int cx, int cy,
                                        double bias) {
  RadialGradation(*this, Radial::CenterLeftRight, outerColor, centreColor, cx, cy, bias, false);
}
void CQvImage::GradationCenterLeftRightInverse(COLORREF outerColor, COLORREF centreColor, int cx,
                                               int cy, double bias) {
  RadialGradation(*this, Radial::CenterLeftRight, outerColor, centreColor, cx, cy, bias, true);
}
void CQvImage::GradationCenterTopBottom(COLORREF outerColor, COLORREF centreColor, int cx, int cy,
                                        double bias) {
  RadialGradation(*this, Radial::CenterTopBottom, outerColor, centreColor, cx, cy, bias, false);
}
void CQvImage::GradationCenterTopBottomInverse(COLORREF outerColor, COLORREF centreColor, int cx,
                                               int cy, double bias) {
  RadialGradation(*this, Radial::CenterTopBottom, outerColor, centreColor, cx, cy, bias, true);
}
void CQvImage::GradationCorner(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias) {
  RadialGradation(*this, Radial::Corner, outerColor, centreColor, cx, cy, bias, false);
}
void CQvImage::GradationCornerInverse(COLORREF outerColor, COLORREF centreColor, int cx, int cy,
                                      double bias) {
  RadialGradation(*this, Radial::Corner, outerColor, centreColor, cx, cy, bias, true);
}
