// The single-hue filter and the hue gradations: every pixel keeps its
// luminance and colour strength and takes a hue that is constant or depends
// on its position (row, column, diagonal, distance or angle around the
// centre, angle around the centre of its hexagonal cell).
//
// Input basePixels, output pixels, one row frame per stored row, bottom row
// first; the hexagonal rotation takes one frame per band of cells. Hues are
// whole degrees, truncated toward zero before the angle is formed; sines and
// cosines come from a table of those whole hues (HueKernels.h).
#include <cmath>
#include <limits>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/HexLattice.h"
#include "effects/engine/HueKernels.h"

namespace {

// Applies hueAt(x, y) to every pixel, row by row.
template <class HueAt>
void HueByPosition(CQvImage& img, const hue::AngleTable& angles, HueAt&& hueAt) {
  const long long stride = img.Stride();
  engine::RunRows(img, [&](int y) {
    const BYTE* in = img.basePixels + y * stride;
    BYTE* out = img.pixels + y * stride;
    for (int x = 0; x < img.width; ++x) hue::ReplaceHue(in + x * 3, angles(hueAt(x, y)), out + x * 3);
  });
}

// Table of the hues a position gradation can produce for positions lo .. hi.
hue::AngleTable PositionAngles(int lo, int hi, int interval, int baseHue) {
  const int a = hue::PositionHue(lo, interval, baseHue);
  const int b = hue::PositionHue(hi, interval, baseHue);
  return hue::AngleTable(std::min(a, b), std::max(a, b));
}

// Table of the hues of a rotation gradation (the angle lies in (-360, 360]).
hue::AngleTable RotationAngles(int interval, int baseHue) {
  const long long spread = 36LL * std::abs(static_cast<long long>(interval)) + 2;
  return hue::AngleTable(static_cast<int>(baseHue - spread), static_cast<int>(baseHue + spread));
}

}  // namespace

void CQvImage::SingleHueFilter(short hueValue) {
  if (!engine::BeginEffect(*this)) return;
  const hue::AngleTable angles(hueValue, hueValue);
  HueByPosition(*this, angles, [&](int, int) { return static_cast<int>(hueValue); });
}

void CQvImage::HueGradationHorizontal(int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  const hue::AngleTable angles = PositionAngles(0, std::max(0, height - 1), interval, baseHue);
  HueByPosition(*this, angles, [&](int, int y) { return hue::PositionHue(y, interval, baseHue); });
}

void CQvImage::HueGradationVertical(int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  const hue::AngleTable angles = PositionAngles(0, std::max(0, width - 1), interval, baseHue);
  HueByPosition(*this, angles, [&](int x, int) { return hue::PositionHue(x, interval, baseHue); });
}

void CQvImage::HueGradationLeftDiagonal(int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  const hue::AngleTable angles = PositionAngles(0, std::max(0, width + height - 2), interval, baseHue);
  HueByPosition(*this, angles, [&](int x, int y) { return hue::PositionHue(x + y, interval, baseHue); });
}

void CQvImage::HueGradationRightDiagonal(int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  const hue::AngleTable angles = PositionAngles(1 - height, std::max(0, width - 1), interval, baseHue);
  HueByPosition(*this, angles, [&](int x, int y) { return hue::PositionHue(x - y, interval, baseHue); });
}

void CQvImage::HueGradationConcentric(int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  const int cx = width / 2;
  const int cy = height / 2;
  const int farthest = static_cast<int>(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy)) + 2;
  const hue::AngleTable angles = PositionAngles(0, farthest, interval, baseHue);
  HueByPosition(*this, angles, [&](int x, int y) {
    const int dx = cx - x;
    const int dy = cy - y;
    const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return hue::PositionHue(d, interval, baseHue);
  });
}

void CQvImage::HueGradationRotation(int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  const int cx = width / 2;
  const int cy = height / 2;
  const hue::AngleTable angles = RotationAngles(interval, baseHue);
  HueByPosition(*this, angles,
                [&](int x, int y) { return hue::RotationHue(interval, baseHue, cx - x, cy - y); });
}

int CQvImage::HexCellHue(int interval, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                         int centreY, int x, int y) {
  BYTE out[3];
  hue::ReplaceHue(blue, green, red, hue::HueAngle(hue::RotationHue(interval, baseHue, centreX - x, centreY - y)),
                  out);
  return out[2] + out[1] * 256 + out[0] * 65536;
}

// Each hexagonal cell shows the rotation gradation around its own centre (the
// lattice's right point of the cell's anchor). The lattice carries one column
// more than the cells strictly reaching the right edge would need, so the
// strip along the right edge is covered too; no other pixel changes by it.
// Cells are clipped to the picture and to the bounding box of their corners.
// A pixel's hue depends only on its offset from the centre, and all cells
// have about the same extent, so hues are kept per offset and the arc tangent
// is evaluated once per offset rather than once per pixel.
void CQvImage::HueGradationHexRotation(int side, int interval, int baseHue) {
  if (!engine::BeginEffect(*this)) return;
  // A side below 2 would give a zero row step and an endless lattice.
  if (side < 2) return;
  const engine::HexLattice lattice(side, width, height);
  const hue::AngleTable angles = RotationAngles(interval, baseHue);
  const int reachX = 2 * side + 2;
  const int reachY = 2 * lattice.Step() + side + 2;
  const int spanX = 2 * reachX + 1;
  constexpr int kUnset = std::numeric_limits<int>::min();
  std::vector<int> offsetHues(static_cast<std::size_t>(spanX) * (2 * reachY + 1), kUnset);
  auto hueAt = [&](int dx, int dy) {
    if (dx < -reachX || dx > reachX || dy < -reachY || dy > reachY)
      return hue::RotationHue(interval, baseHue, dx, dy);
    int& h = offsetHues[static_cast<std::size_t>(dy + reachY) * spanX + (dx + reachX)];
    if (h == kUnset) h = hue::RotationHue(interval, baseHue, dx, dy);
    return h;
  };
  const long long stride = Stride();
  CRgn region;
  lattice.ForEachCell([&](int r, int j) {
    const CPoint centre = lattice.Rt(r, j);
    const int top = lattice.T(r + 2, j).y;
    const CRect clip(std::max(0, lattice.Lf(r, j).x), std::max(0, lattice.T(r, j).y),
                     std::min(width, lattice.Rt(r, j + 1).x + 1), std::min(height, top + 1));
    engine::ForEachCellSpan(region, lattice.Cell(r, j), clip, [&](int y, int x0, int x1) {
      const BYTE* in = basePixels + y * stride;
      BYTE* out = pixels + y * stride;
      const int dy = centre.y - y;
      for (int x = x0; x < x1; ++x) hue::ReplaceHue(in + x * 3, angles(hueAt(centre.x - x, dy)), out + x * 3);
    });
  });
}
