// The two-colour filter and the twelve gradations.
//
// Input basePixels, output pixels, one row frame per stored row, bottom row
// first. Each output pixel depends only on the base pixel at the same place,
// its position and the arguments, so the rows run on every core. Colours are 0x00BBGGRR; the gradation
// colour is mixed in double precision (GradationKernels.h) and tinted with the
// pixel's luminance on a black or a white base; the output rule clamps to
// 0 .. 255 and truncates. The rows are computed by the cores of
// GradationCores.h, which the colour filter dialog's preview runs too.
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GradationCores.h"

namespace gradation {

// Straight gradations: the blend depends on one coordinate only, so the
// colour is mixed once per column (left to right) or once per row (top to
// bottom, measured from the top row).
StraightGradationRows::StraightGradationRows(const engine::PixelView& planes, bool alongColumns, COLORREF endColour,
                                             COLORREF startColour, double bias, bool whiteBase, Luminance order)
    : p_(planes),
      alongColumns_(alongColumns),
      end_(endColour),
      start_(startColour),
      bias_(bias),
      whiteBase_(whiteBase),
      order_(order) {
  if (alongColumns) {
    columnMixes_.reserve(p_.width);
    for (int x = 0; x < p_.width; ++x)
      columnMixes_.push_back(GradationMix(end_, start_, whiteBase_, StraightBlend(x, p_.width - 1, bias_)));
  }
}

void StraightGradationRows::operator()(int row) const {
  const BYTE* in = p_.SourceRow(row);
  BYTE* out = p_.TargetRow(row);
  if (alongColumns_) {
    for (int x = 0; x < p_.width; ++x) TintPixel(columnMixes_[x], whiteBase_, order_, in + x * 3, out + x * 3);
  } else {
    const int u = p_.height - 1 - row;
    const MixColour m = GradationMix(end_, start_, whiteBase_, StraightBlend(u, p_.height - 1, bias_));
    for (int x = 0; x < p_.width; ++x) TintPixel(m, whiteBase_, order_, in + x * 3, out + x * 3);
  }
}

// Radial gradations. The vertical bands depend on the column only and are
// mixed once per column, the horizontal bands once per row. For circles and
// squares the distance within a row depends only on |dx|, so each row mixes
// one colour per horizontal distance and looks it up per pixel.
RadialGradationRows::RadialGradationRows(const engine::PixelView& planes, Radial shape, COLORREF outerColour,
                                         COLORREF centreColour, int cx, int cy, double bias, bool whiteBase,
                                         Luminance order)
    : p_(planes),
      shape_(shape),
      cx_(cx),
      cy_(cy),
      bias_(bias),
      whiteBase_(whiteBase),
      order_(order),
      reach_(RadialReach(shape, planes.width, planes.height, cx, cy)),
      colours_(MakeColourPair(outerColour, centreColour, whiteBase)) {
  // Horizontal distances |cx - x| over the row run from 0 (or the nearest
  // edge) to the farthest edge.
  const int w = p_.width;
  farthestDx_ = std::max(std::abs(cx), std::abs(cx - (w - 1)));
  nearestDx_ = (cx >= 0 && cx < w) ? 0 : std::min(std::abs(cx), std::abs(cx - (w - 1)));
  if (shape == Radial::CenterLeftRight)
    for (int x = 0; x < w; ++x) columnMixes_.push_back(MixAt(cx - x, 0));
}

MixColour RadialGradationRows::MixAt(int dx, int dy) const {
  return GradationMix(colours_, RadialBlend(RadialDistance(shape_, dx, dy), reach_, bias_));
}

void RadialGradationRows::operator()(int row, std::vector<MixColour>& rowMixes) const {
  const BYTE* in = p_.SourceRow(row);
  BYTE* out = p_.TargetRow(row);
  const int w = p_.width;
  const int dy = cy_ - row;
  if (shape_ == Radial::CenterLeftRight) {
    for (int x = 0; x < w; ++x) TintPixel(columnMixes_[x], whiteBase_, order_, in + x * 3, out + x * 3);
  } else if (shape_ == Radial::CenterTopBottom) {
    const MixColour m = MixAt(0, dy);
    for (int x = 0; x < w; ++x) TintPixel(m, whiteBase_, order_, in + x * 3, out + x * 3);
  } else {
    rowMixes.resize(static_cast<std::size_t>(farthestDx_ - nearestDx_) + 1);
    for (int d = nearestDx_; d <= farthestDx_; ++d) rowMixes[d - nearestDx_] = MixAt(d, dy);
    for (int x = 0; x < w; ++x)
      TintPixel(rowMixes[std::abs(cx_ - x) - nearestDx_], whiteBase_, order_, in + x * 3, out + x * 3);
  }
}

TwoColourRows::TwoColourRows(const engine::PixelView& planes, COLORREF light, COLORREF dark)
    : p_(planes),
      light_{GetBValue(light), GetGValue(light), GetRValue(light)},
      dark_{GetBValue(dark), GetGValue(dark), GetRValue(dark)} {}

void TwoColourRows::operator()(int row) const {
  const BYTE* in = p_.SourceRow(row);
  BYTE* out = p_.TargetRow(row);
  for (int x = 0; x < p_.width; ++x) TwoColourPixel(light_, dark_, in + x * 3, out + x * 3);
}

}  // namespace gradation

namespace {

using gradation::Luminance;
using gradation::Radial;

void StraightGradation(CQvImage& img, bool alongColumns, COLORREF endColour, COLORREF startColour, double bias,
                       bool whiteBase) {
  if (!engine::BeginEffect(img)) return;
  const gradation::StraightGradationRows rows(engine::LayerView(img), alongColumns, endColour, startColour, bias,
                                              whiteBase, Luminance::RedFirst);
  engine::RunRowsInParallel(img, [&](int y, int) { rows(y); });
}

void RadialGradation(CQvImage& img, Radial shape, COLORREF outerColour, COLORREF centreColour, int cx, int cy,
                     double bias, bool whiteBase) {
  if (!engine::BeginEffect(img)) return;
  const gradation::RadialGradationRows rows(engine::LayerView(img), shape, outerColour, centreColour, cx, cy, bias,
                                            whiteBase, Luminance::RedFirst);
  std::vector<std::vector<gradation::MixColour>> rowMixes(static_cast<std::size_t>(engine::Slots()));
  engine::RunRowsInParallel(img, [&](int y, int slot) { rows(y, rowMixes[static_cast<std::size_t>(slot)]); });
}

}  // namespace

void CQvImage::TwoColorFilter(int red1, int green1, int blue1, int red2, int green2, int blue2) {
  if (!engine::BeginEffect(*this)) return;
  const gradation::TwoColourRows rows(engine::LayerView(*this), RGB(red1 & 0xFF, green1 & 0xFF, blue1 & 0xFF),
                                      RGB(red2 & 0xFF, green2 & 0xFF, blue2 & 0xFF));
  engine::RunRowsInParallel(*this, [&](int y, int) { rows(y); });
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
