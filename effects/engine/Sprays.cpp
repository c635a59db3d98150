// Directional sprays: every pixel of pixels takes the base pixel at a random
// distance along a direction (fixed, at an angle, or a field that grows
// across the picture or outwards from a centre), the first of the mirrored
// candidates (SprayDraws.h) that lies inside; with none inside it keeps its
// own value. The spray outline and spray white turn pixels white by a rule.
// Coordinates: x from the left, y the stored row from the bottom, so a
// positive y moves up. Doubles truncate toward zero. Seeded with 0; one
// progress step per row.
#include <cmath>

#include "effects/engine/EngineMath.h"
#include "effects/engine/SprayDraws.h"
#include "model/image/CQvImage.h"

namespace {

using engine::CopyBgr;
using engine::CopyCandidate;

// One draw per pixel, displaced by direction(d) = (dx, dy).
template <class Direction>
void SprayAlong(CQvImage& img, int spread, Direction&& direction) {
  const engine::SprayDraw draw(spread);
  engine::SprayRows(img, [&](int x, int y, BYTE* out) {
    const int d = draw();
    int dx, dy;
    direction(d, dx, dy);
    CopyCandidate(img, x, y, dx, dy, out);
  });
}

// The spray-move sprays along one axis: a draw r scaled to
// trunc((r x k) / n), k = scale(x, y) and n the extent of the axis. The
// products are taken in 64 bits: the same numbers wherever 32 bits hold
// them, and no overflow for a spread far beyond the commands' 300.
template <class Scale>
void SprayMoveAxis(CQvImage& img, int spread, bool horizontal, Scale&& scale) {
  const engine::SprayDraw draw(spread);
  const double n = horizontal ? img.width : img.height;
  engine::SprayRows(img, [&](int x, int y, BYTE* out) {
    const int r = draw();
    const int d = static_cast<int>(static_cast<double>(static_cast<long long>(r) * scale(x, y)) / n);
    CopyCandidate(img, x, y, horizontal ? d : 0, horizontal ? 0 : d, out);
  });
}

// The radial spray-move sprays: the displacement lies on the line through
// the centre (cx, cy) and grows with the distance from it, up to the full
// draw at the distance farthest.
void SprayMoveRadial(CQvImage& img, int spread, int cx, int cy, int farthest) {
  const engine::SprayDraw draw(spread);
  engine::SprayRows(img, [&](int x, int y, BYTE* out) {
    const int vx = cx - x;
    const int vy = cy - y;
    const int r = draw();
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
    CopyCandidate(img, x, y, dx, dy, out);
  });
}

int TruncatedDistance(long long dx, long long dy) {
  return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

}  // namespace

void CQvImage::SprayHorizontal(int spread) {
  SprayAlong(*this, spread, [](int d, int& dx, int& dy) { dx = d, dy = 0; });
}

void CQvImage::SprayVertical(int spread) {
  SprayAlong(*this, spread, [](int d, int& dx, int& dy) { dx = 0, dy = d; });
}

void CQvImage::SprayUpRight(int spread) {
  SprayAlong(*this, spread, [](int d, int& dx, int& dy) { dx = d, dy = d; });
}

void CQvImage::SprayUpLeft(int spread) {
  SprayAlong(*this, spread, [](int d, int& dx, int& dy) { dx = -d, dy = d; });
}

void CQvImage::SprayAngle(int spread, int angle) {
  const double theta = angle * 3.14159265358979 * (1.0 / 180);
  const double t = std::tan(theta);
  const bool flat = std::fabs(t) < 1;
  const double inverse = 1 / t;
  SprayAlong(*this, spread, [&](int d, int& dx, int& dy) {
    if (flat) {
      dx = d;
      dy = static_cast<int>(d * t);
    } else {
      dy = d;
      dx = static_cast<int>(d * inverse);
    }
  });
}

void CQvImage::SprayMove0(int spread) {
  const int w = width;
  SprayMoveAxis(*this, spread, true, [w](int x, int) { return w - x; });
}

void CQvImage::SprayMove1(int spread) {
  SprayMoveAxis(*this, spread, true, [](int x, int) { return x; });
}

void CQvImage::SprayMove2(int spread) {
  const int h = height;
  SprayMoveAxis(*this, spread, false, [h](int, int y) { return h - y; });
}

void CQvImage::SprayMove3(int spread) {
  SprayMoveAxis(*this, spread, false, [](int, int y) { return y; });
}

void CQvImage::SprayMove4(int spread) {
  const int cx = width / 2;
  const int cy = height / 2;
  SprayMoveRadial(*this, spread, cx, cy, TruncatedDistance(cx, cy));
}

void CQvImage::SprayMove5(int spread, int x, int y) {
  int farthest = 0;
  const int corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  for (const auto& c : corners) {
    const int d = TruncatedDistance(static_cast<long long>(x) - c[0], static_cast<long long>(y) - c[1]);
    if (d > farthest) farthest = d;
  }
  SprayMoveRadial(*this, spread, x, y, farthest);
}

void CQvImage::SprayOutline(int spread, int sensitivity) {
  const engine::SprayDraw draw(spread);
  engine::SprayRows(*this, [&](int x, int y, BYTE* out) {
    const int dy = draw();
    const int dx = draw();
    const int cx = x + dx;
    const int cy = y + dy;
    if (cx >= 0 && cx < width && cy >= 0 && cy < height) {
      const BYTE* src = basePixels + cy * Stride() + cx * 3;
      if (engine::GreyBlueFirst(out) > engine::GreyBlueFirst(src) + sensitivity) {
        CopyBgr(out, src);
        return;
      }
    }
    engine::SetBgr(out, 255, 255, 255);
  });
}

void CQvImage::SprayWhite(int spread) {
  const engine::SprayDraw draw(spread);
  engine::SprayRows(*this, [&](int x, int y, BYTE* out) {
    const int dy = draw();
    const int dx = draw();
    if (crt::rand() % 2 == 0) {
      engine::SetBgr(out, 255, 255, 255);
      return;
    }
    CopyCandidate(*this, x, y, dx, dy, out);
  });
}
