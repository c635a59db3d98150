// Directional sprays: every pixel of pixels takes the base pixel at a random
// distance along a direction (fixed, at an angle, or a field that grows
// across the picture or outwards from a centre), the first of the mirrored
// candidates (SprayDraws.h) that lies inside; with none inside it keeps its
// own value. The spray outline and spray white turn pixels white by a rule.
// Coordinates: x from the left, y the stored row from the bottom, so a
// positive y moves up. Doubles truncate toward zero. Seeded with 0; one
// progress step per row; the rows run on every core, each from its own
// generator state jumped ahead (SprayDraws.h). The dialog previews run the same rules on their
// regions (ViewRules.h).
#include <cmath>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/SprayDraws.h"
#include "effects/engine/ViewRules.h"
#include "model/image/CQvImage.h"

namespace {

using engine::CopyBgr;
using engine::CopyCandidate;
using engine::PixelView;
using engine::Rows;

// One draw per pixel, displaced by direction(d) = (dx, dy).
template <class Direction>
void SprayDirected(const PixelView& v, int spread, Rows rows, Direction&& direction) {
  const engine::SprayDraw draw(spread);
  engine::SprayRows(v, rows, 1, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int d = draw(generator);
    int dx, dy;
    direction(d, dx, dy);
    CopyCandidate(v, x, y, dx, dy, out);
  });
}

// The spray-move sprays along one axis: a draw r scaled to
// trunc((r x k) / n), k = scale(x, y) and n the extent of the axis. The
// products are taken in 64 bits: the same numbers wherever 32 bits hold
// them, and no overflow for a spread far beyond the commands' 300.
template <class Scale>
void SprayMoveAxis(const PixelView& v, int spread, bool horizontal, Rows rows, Scale&& scale) {
  const engine::SprayDraw draw(spread);
  const double n = horizontal ? v.width : v.height;
  engine::SprayRows(v, rows, 1, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int r = draw(generator);
    const int d = static_cast<int>(static_cast<double>(static_cast<long long>(r) * scale(x, y)) / n);
    CopyCandidate(v, x, y, horizontal ? d : 0, horizontal ? 0 : d, out);
  });
}

// The radial spray-move sprays: the displacement lies on the line through
// the centre (cx, cy) and grows with the distance from it, up to the full
// draw at the distance farthest.
void SprayMoveRadial(const PixelView& v, int spread, int cx, int cy, int farthest, Rows rows) {
  const engine::SprayDraw draw(spread);
  engine::SprayRows(v, rows, 1, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int vx = cx - x;
    const int vy = cy - y;
    const int r = draw(generator);
    // At the centre the direction vy / vx is 0 / 0 and has no candidate: the
    // pixel keeps its own value in pixels (the draw is still made). farthest
    // is 0 only for a 1 x 1 picture, whose one pixel is the centre.
    if ((vx == 0 && vy == 0) || farthest <= 0) return;
    const long long sq = static_cast<long long>(vx) * vx + static_cast<long long>(vy) * vy;
    const int dist = static_cast<int>(std::sqrt(static_cast<double>(sq)));
    const double q = static_cast<double>(vy) / vx;
    const int g = static_cast<int>(static_cast<double>(static_cast<long long>(r) * dist) / farthest);
    int dx, dy;
    if (std::fabs(q) < 1) {
      dx = g;
      dy = static_cast<int>(g * q);
    } else {
      dy = g;
      dx = static_cast<int>(g * (1 / q));
    }
    CopyCandidate(v, x, y, dx, dy, out);
  });
}

int TruncatedDistance(long long dx, long long dy) {
  return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

}  // namespace

namespace engine {

void SprayAlong(const PixelView& v, int spread, int unitX, int unitY, Rows rows) {
  SprayDirected(v, spread, rows, [unitX, unitY](int d, int& dx, int& dy) { dx = d * unitX, dy = d * unitY; });
}

void SprayAngle(const PixelView& v, int spread, int angle, Rows rows) {
  const double theta = angle * 3.14159265358979 * (1.0 / 180);
  const double t = std::tan(theta);
  const bool flat = std::fabs(t) < 1;
  const double inverse = 1 / t;
  SprayDirected(v, spread, rows, [&](int d, int& dx, int& dy) {
    if (flat) {
      dx = d;
      dy = static_cast<int>(d * t);
    } else {
      dy = d;
      dx = static_cast<int>(d * inverse);
    }
  });
}

void SprayMove(const PixelView& v, int direction, int spread, int centreX, int centreY, Rows rows) {
  const int w = v.width, h = v.height;
  switch (direction) {
    case 0: SprayMoveAxis(v, spread, true, rows, [w](int x, int) { return w - x; }); return;
    case 1: SprayMoveAxis(v, spread, true, rows, [](int x, int) { return x; }); return;
    case 2: SprayMoveAxis(v, spread, false, rows, [h](int, int y) { return h - y; }); return;
    case 3: SprayMoveAxis(v, spread, false, rows, [](int, int y) { return y; }); return;
    case 4: SprayMoveRadial(v, spread, w / 2, h / 2, TruncatedDistance(w / 2, h / 2), rows); return;
    default: break;
  }
  int farthest = 0;
  const int corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (const auto& c : corners) {
    const int d = TruncatedDistance(static_cast<long long>(centreX) - c[0],
                                    static_cast<long long>(centreY) - c[1]);
    if (d > farthest) farthest = d;
  }
  SprayMoveRadial(v, spread, centreX, centreY, farthest, rows);
}

void SprayOutline(const PixelView& v, int spread, int sensitivity, Rows rows) {
  const SprayDraw draw(spread);
  SprayRows(v, rows, 2, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int dy = draw(generator);
    const int dx = draw(generator);
    if (v.Inside(x + dx, y + dy)) {
      const BYTE* src = v.SourceAt(x + dx, y + dy);
      if (GreyBlueFirst(out) > GreyBlueFirst(src) + sensitivity) {
        CopyBgr(out, src);
        return;
      }
    }
    SetBgr(out, 255, 255, 255);
  });
}

void SprayWhite(const PixelView& v, int spread, Rows rows) {
  const SprayDraw draw(spread);
  SprayRows(v, rows, 3, [&](int x, int y, BYTE* out, crt::Generator& generator) {
    const int dy = draw(generator);
    const int dx = draw(generator);
    if (generator() % 2 == 0) {
      SetBgr(out, 255, 255, 255);
      return;
    }
    CopyCandidate(v, x, y, dx, dy, out);
  });
}

}  // namespace engine

namespace {

// The operations run their rule on the layers with framed rows.
template <class Rule>
void OnLayers(CQvImage& img, Rule&& rule) {
  if (engine::BeginEffect(img)) rule(engine::LayerView(img), Rows::Framed);
}

}  // namespace

void CQvImage::SprayHorizontal(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayAlong(v, spread, 1, 0, r); });
}

void CQvImage::SprayVertical(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayAlong(v, spread, 0, 1, r); });
}

void CQvImage::SprayUpRight(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayAlong(v, spread, 1, 1, r); });
}

void CQvImage::SprayUpLeft(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayAlong(v, spread, -1, 1, r); });
}

void CQvImage::SprayAngle(int spread, int angle) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayAngle(v, spread, angle, r); });
}

void CQvImage::SprayMove0(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayMove(v, 0, spread, 0, 0, r); });
}

void CQvImage::SprayMove1(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayMove(v, 1, spread, 0, 0, r); });
}

void CQvImage::SprayMove2(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayMove(v, 2, spread, 0, 0, r); });
}

void CQvImage::SprayMove3(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayMove(v, 3, spread, 0, 0, r); });
}

void CQvImage::SprayMove4(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayMove(v, 4, spread, 0, 0, r); });
}

void CQvImage::SprayMove5(int spread, int x, int y) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayMove(v, 5, spread, x, y, r); });
}

void CQvImage::SprayOutline(int spread, int sensitivity) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayOutline(v, spread, sensitivity, r); });
}

void CQvImage::SprayWhite(int spread) {
  OnLayers(*this, [&](const PixelView& v, Rows r) { engine::SprayWhite(v, spread, r); });
}
