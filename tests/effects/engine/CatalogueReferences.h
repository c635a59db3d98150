// Straightforward readings of the catalogue's random sprays, piles and
// printed matter, shared by their tests (compared byte for byte on small
// fixtures) and the benchmark (timed beside the fast operations). Each reads
// the image's layers pixel by pixel, its random draws in the documented
// order, and returns the expected pixels layer.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace catalogue_reference {

using enginetest::Layer;

// ---- sprays ------------------------------------------------------------

enum SprayOp { Horizontal, Vertical, UpRight, UpLeft, Angle, Move0, Move1, Move2, Move3, Move4, Move5, Outline, White };

// spread must be at least 1, because Draw takes rand() % spread.
struct SprayArgs {
  int spread;
  int a = 0;  // angle, sensitivity or centre x
  int b = 0;  // centre y
};

// Runs the engine's spray that op names.
inline void RunSpray(CQvImage& img, SprayOp op, SprayArgs a) {
  // a.a is the angle for Angle, the x of the centre for Move5 and the threshold for Outline. a.b
  // is only used as the y of Move5's centre.
  switch (op) {
    case Horizontal: img.SprayHorizontal(a.spread); break;
    case Vertical: img.SprayVertical(a.spread); break;
    case UpRight: img.SprayUpRight(a.spread); break;
    case UpLeft: img.SprayUpLeft(a.spread); break;
    case Angle: img.SprayAngle(a.spread, a.a); break;
    case Move0: img.SprayMove0(a.spread); break;
    case Move1: img.SprayMove1(a.spread); break;
    case Move2: img.SprayMove2(a.spread); break;
    case Move3: img.SprayMove3(a.spread); break;
    case Move4: img.SprayMove4(a.spread); break;
    case Move5: img.SprayMove5(a.spread, a.a, a.b); break;
    case Outline: img.SprayOutline(a.spread, a.a); break;
    case White: img.SprayWhite(a.spread); break;
  }
}

// The result runs from -s/2 to s - 1 - s/2. For s = 5 that is -2 to 2, and for s = 4 it is -2 to
// 1.
inline int Draw(int s) { return crt::rand() % s - s / 2; }

inline bool Inside(const Layer& l, int x, int y) { return x >= 0 && x < l.width && y >= 0 && y < l.height; }

inline void CopyFrom(const Layer& base, Layer& out, int x, int y, int sx, int sy) {
  for (int c = 0; c < 3; ++c) out.at(x, y, c) = base.at(sx, sy, c);
}

inline void SetWhite(Layer& out, int x, int y) {
  for (int c = 0; c < 3; ++c) out.at(x, y, c) = 255;
}

// The four mirrored offsets are tried in order, and the pixel is copied from the first one inside
// base. If none is inside, out keeps its value. When dy is 0 the first two candidates are the same
// point.
inline void Mirrored(const Layer& base, Layer& out, int x, int y, int dx, int dy) {
  const int cand[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
  for (const auto& p : cand)
    if (Inside(base, p[0], p[1])) return CopyFrom(base, out, x, y, p[0], p[1]);
}

// Channels 0, 1 and 2 are weighted 0.11, 0.59 and 0.30. The result is a double and is not rounded.
inline double Y(const Layer& l, int x, int y) {
  return 0.11 * l.at(x, y, 0) + 0.59 * l.at(x, y, 1) + 0.30 * l.at(x, y, 2);
}

// Every operation read pixel by pixel as described, its draws in order.
inline Layer Spray(const CQvImage& img, SprayOp op, SprayArgs args) {
  // out starts from the pixels layer, so a pixel the walk does not write keeps its earlier value.
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int w = img.width, h = img.height, s = args.spread;
  // Degrees are converted to radians. Only Angle uses the tangent.
  const double theta = args.a * 3.14159265358979 * (1.0 / 180);
  const double t = std::tan(theta);
  int cx = 0, cy = 0, far = 0;
  // far is the distance from the middle to the corner at the origin, truncated. For 10 x 6, cx =
  // 5, cy = 3 and far = trunc(sqrt(34)) = 5.
  if (op == Move4) {
    cx = w / 2, cy = h / 2;
    far = static_cast<int>(std::sqrt(static_cast<double>(cx * cx + cy * cy)));
  } else if (op == Move5) {
    // far is the largest truncated distance from the chosen centre to the four corners. The
    // corners use w and h, one past the last pixel.
    cx = args.a, cy = args.b;
    const int corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (const auto& c : corners)
      far = std::max(far, static_cast<int>(std::sqrt(static_cast<double>(
                              (cx - c[0]) * (cx - c[0]) + (cy - c[1]) * (cy - c[1])))));
  }
  // Reseeding makes the draws repeat from the same start as the operation's. Pixels are visited in
  // row-major order, with each pixel's draws taken in the order written.
  crt::srand(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      switch (op) {
        case Horizontal: { const int d = Draw(s); Mirrored(base, out, x, y, d, 0); break; }
        case Vertical: { const int d = Draw(s); Mirrored(base, out, x, y, 0, d); break; }
        case UpRight: { const int d = Draw(s); Mirrored(base, out, x, y, d, d); break; }
        case UpLeft: { const int d = Draw(s); Mirrored(base, out, x, y, -d, d); break; }
        case Angle: {
          const int d = Draw(s);
          // The larger step goes on the axis the angle is closer to. With |t| < 1 that is x, and
          // the y step is d * t truncated.
          if (std::fabs(t) < 1) Mirrored(base, out, x, y, d, static_cast<int>(d * t));
          else Mirrored(base, out, x, y, static_cast<int>(d * (1 / t)), d);
          break;
        }
        case Move0: case Move1: case Move2: case Move3: {
          const int r = Draw(s);
          // k sets how far the offset reaches. Move0 is widest at the left edge (w - x), Move1 at
          // the right, Move2 at the top rows and Move3 at the bottom. For Move0 with w = 100, x =
          // 75 and r = 8, d = (8 * 25) / 100 = 2.
          const int k = op == Move0 ? w - x : op == Move1 ? x : op == Move2 ? h - y : y;
          const double n = op <= Move1 ? w : h;
          const int d = static_cast<int>((r * k) / n);
          if (op <= Move1) Mirrored(base, out, x, y, d, 0);
          else Mirrored(base, out, x, y, 0, d);
          break;
        }
        case Move4: case Move5: {
          const int vx = cx - x, vy = cy - y;
          const int r = Draw(s);
          // The draw happens before this test, so the centre still uses up its random number and
          // later pixels stay in step.
          if (vx == 0 && vy == 0) break;  // the centre keeps its own value
          const int dist = static_cast<int>(std::sqrt(static_cast<double>(vx * vx + vy * vy)));
          // When vx is 0 the double division gives an infinite q. The else branch then moves by
          // (0, g), because g * (1 / q) is 0.
          const double q = static_cast<double>(vy) / vx;
          // The offset grows with distance from the centre. For r = 6, dist = 5 and far = 10, g =
          // 3.
          const int g = static_cast<int>(static_cast<double>(r * dist) / far);
          if (std::fabs(q) < 1) Mirrored(base, out, x, y, g, static_cast<int>(g * q));
          else Mirrored(base, out, x, y, static_cast<int>(g * (1 / q)), g);
          break;
        }
        case Outline: {
          // dy is drawn before dx, and both come before the test below, whatever its outcome.
          const int dy = Draw(s), dx = Draw(s);
          // The pixel is copied only when the offset lies inside and out's current luminance beats
          // the source's by more than args.a. Every other case, including an offset outside, turns
          // white.
          if (Inside(base, x + dx, y + dy) && Y(out, x, y) > Y(base, x + dx, y + dy) + args.a)
            CopyFrom(base, out, x, y, x + dx, y + dy);
          else
            SetWhite(out, x, y);
          break;
        }
        case White: {
          const int dy = Draw(s), dx = Draw(s);
          // This is a third draw per pixel, which picks white or a mirrored copy.
          if (crt::rand() % 2 == 0) SetWhite(out, x, y);
          else Mirrored(base, out, x, y, dx, dy);
          break;
        }
      }
    }
  return out;
}

// ---- piles, random tiles and brightness piles --------------------------

// The walk as described, written once for rows; a vertical routine is the
// same walk on the transposed coordinates.
// Which way a pile routine runs: along rows or columns, its ramp from the
// strand's end or start, and whether it ramps each pixel's own colour.
struct PileShape {
  bool horizontal;
  bool fromEnd;
  bool ownPixel;
};

// Each strip of t lines across is walked along in runs of random length, with the ramp k * step
// added (brighten) or subtracted. length and t must be at least 1, since they are used as a
// modulus and a loop step.
inline Layer Pile(const CQvImage& img, PileShape r, int length, double step, int t,
                  int brighten) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int along = r.horizontal ? img.width : img.height;
  const int across = r.horizontal ? img.height : img.width;
  auto in = [&](int a, int b, int c) { return r.horizontal ? base.at(a, b, c) : base.at(b, a, c); };
  auto put = [&](int a, int b, int c, BYTE v) {
    if (r.horizontal) out.at(a, b, c) = v;
    else out.at(b, a, c) = v;
  };
  crt::srand(0);
  // The t lines of a strip share one walk. When ownPixel is false, only line b0 supplies the
  // colour.
  for (int b0 = 0; b0 < across; b0 += t) {
    int s = 0;
    while (s < along) {
      // A zero length paints nothing and leaves s in place, so the loop simply draws again.
      const int len = crt::rand() % length;
      int ks = 0;
      int source = s;
      bool drawn = true;
      // The first run of each strip draws one extra number, k0 from 0 to len / 2. It is both the
      // ramp's starting value and the source position. If k0 is at or past the end, the run is
      // skipped but s still advances.
      if (s == 0) {
        const int k0 = crt::rand() % (len / 2 + 1);
        ks = k0;
        source = k0;
        drawn = k0 < along;
      }
      for (int a = s; drawn && a < s + len; ++a) {
        // Positions past the end are skipped, but k still counts them.
        if (a >= along) continue;
        // For s = 0, len = 4 and ks = 0, fromEnd gives k = 3, 2, 1, 0 along the run, and otherwise
        // 0, 1, 2, 3.
        const int k = r.fromEnd ? ks + (s + len - 1 - a) : ks + (a - s);
        for (int b = b0; b < b0 + t && b < across; ++b)
          for (int c = 0; c < 3; ++c) {
            const int src = r.ownPixel ? in(a, b, c) : in(source, b0, c);
            const double v = brighten ? src + k * step : src - k * step;
            // Values at or above 255 become 255 and values at or below 0 become 0. Values in
            // between are truncated.
            put(a, b, c, v >= 255 ? 255 : v <= 0 ? 0 : static_cast<BYTE>(static_cast<int>(v)));
          }
      }
      s += len;
    }
  }
  return out;
}

// ---- printed matter ----------------------------------------------------

struct PrintColours {
  // Each array holds blue, green and red in that order, the same channel order as the layers.
  BYTE dark[3], middle[3], light[3];
  PrintColours(COLORREF ink, COLORREF paper) {
    const BYTE i[3] = {GetBValue(ink), GetGValue(ink), GetRValue(ink)};
    const BYTE p[3] = {GetBValue(paper), GetGValue(paper), GetRValue(paper)};
    for (int c = 0; c < 3; ++c) {
      dark[c] = i[c];
      light[c] = p[c];
      // middle is the integer mean per channel. For ink 20 and paper 250 it is 135.
      middle[c] = static_cast<BYTE>((i[c] + p[c]) / 2);
    }
  }
};

inline void Put(Layer& l, int x, int y, const BYTE* bgr) {
  for (int c = 0; c < 3; ++c) l.at(x, y, c) = bgr[c];
}

inline void CopyPixel(Layer& l, int tx, int ty, int sx, int sy) {
  for (int c = 0; c < 3; ++c) l.at(tx, ty, c) = l.at(sx, sy, c);
}

// matrix is an n x n threshold table tiled over the picture. A pixel turns light only when its
// truncated luminance is above its cell's threshold.
inline Layer PrintOrdered(const CQvImage& img, const int* matrix, int n, const PrintColours& k) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int v = static_cast<int>(Y(base, x, y));
      Put(out, x, y, v > matrix[(y % n) * n + x % n] ? k.light : k.dark);
    }
  return out;
}

// Pixel by pixel, every neighbour's error read from the two layers as they
// stand, summed in the program's order (row y-2, row y-1, then the own row).
inline Layer PrintDiffusion(const CQvImage& img, const PrintColours& k, bool three) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int w = img.width, h = img.height;
  struct N { int dx, dy, weight; };
  // The weights add up to 48, which is why the sum is scaled by 1 / 48 below. Each term is base
  // luminance minus out luminance, and the neighbours above and to the left have already been
  // decided.
  const N order[12] = {{-2, -2, 1}, {-1, -2, 3}, {0, -2, 5}, {1, -2, 3}, {2, -2, 1},
                       {-2, -1, 3}, {-1, -1, 5}, {0, -1, 7}, {1, -1, 5}, {2, -1, 3},
                       {-2, 0, 5},  {-1, 0, 7}};
  // Only pixels from 2 to size - 3 are decided, so a 5 x 5 picture decides just (2, 2).
  if (h > 4 && w > 4)
    for (int y = 2; y <= h - 3; ++y)
      for (int x = 2; x <= w - 3; ++x) {
        double s = 0;
        for (const auto& n : order)
          s += n.weight * (Y(base, x + n.dx, y + n.dy) - Y(out, x + n.dx, y + n.dy));
        const int v = static_cast<int>(Y(base, x, y) + s * (1.0 / 48));
        // With three levels, 171 and up is light, 86 to 170 is middle and the rest is dark.
        if (three) Put(out, x, y, v >= 171 ? k.light : v > 85 ? k.middle : k.dark);
        else Put(out, x, y, v < 128 ? k.dark : k.light);
      }
  // Sizes of exactly 4 skip the decision loop above but still take the edge copies below.
  if (w < 4 || h < 4) {  // kept as the input picture
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(out, x, y, &base.bytes[y * base.stride + x * 3]);
    return out;
  }
  // The two-pixel border copies pixels two in. Rows are copied before columns, so a corner such as
  // (0, 0) takes (2, 0), which has already taken (2, 2).
  for (int x = 0; x < w; ++x) {
    CopyPixel(out, x, 0, x, 2);
    CopyPixel(out, x, 1, x, 3);
    CopyPixel(out, x, h - 2, x, h - 4);
    CopyPixel(out, x, h - 1, x, h - 3);
  }
  for (int y = 0; y < h; ++y) {
    CopyPixel(out, 0, y, 2, y);
    CopyPixel(out, 1, y, 3, y);
    CopyPixel(out, w - 2, y, w - 4, y);
    CopyPixel(out, w - 1, y, w - 3, y);
  }
  return out;
}

}  // namespace catalogue_reference
