// Per-pixel arithmetic of the gradations, fade-outs and the two-colour
// filter, as plain functions so that the full run and the dialog previews
// compute the same bytes.
//
// A gradation colour at one place is a blend of a "far" value (end or outer
// colour) and a "near" value (start or centre colour; for the fade-outs the
// pixel or the colour, whichever lies at the start end):
//   mix = (far x wFar + near x wNear) / divisor, in double precision.
// Straight axes use a divisor truncated to an integer, radial shapes the
// integer reach. Where that divisor would be 0 the place takes the value at
// its own end of the axis (the near value at the start end or centre, the
// far value at the other end), so no division by zero happens and every other
// place keeps its documented result.
#pragma once

#include <cmath>
#include <cstdlib>

#include "effects/engine/EngineMath.h"
#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

namespace gradation {

// The double nearest to 1 / 255, applied by multiplication.
inline constexpr double kInv255 = 1.0 / 255.0;

struct Blend {
  double wFar;
  double wNear;
  double divisor;
};

// Position t (0 .. L) on a straight axis of length L with bias p: the far end
// weighs t x (1 - p), the near end (L - t) x p, and the divisor is their sum
// truncated toward zero.
inline Blend StraightBlend(int t, int length, double bias) {
  const double wFar = t * (1.0 - bias);
  const double wNear = (length - t) * bias;
  const int divisor = static_cast<int>(wFar + wNear);
  if (divisor == 0) {
    if (2 * t <= length) return {0.0, 1.0, 1.0};
    return {1.0, 0.0, 1.0};
  }
  return {wFar, wNear, static_cast<double>(divisor)};
}

// Distance d from the centre with reach R and bias p: s = d / p, the far
// value weighs s and the near (centre) value R - s. A reach of 0 keeps the
// centre value.
inline Blend RadialBlend(double distance, int reach, double bias) {
  if (reach == 0) return {0.0, 1.0, 1.0};
  const double s = distance / bias;
  return {s, reach - s, static_cast<double>(reach)};
}

inline double Mix(int farValue, int nearValue, const Blend& b) {
  return (farValue * b.wFar + nearValue * b.wNear) / b.divisor;
}

// The shapes of the radial gradations and the circular fade.
enum class Radial { Circle, CenterLeftRight, CenterTopBottom, Corner };

// Distance of (x, row) from the centre (cx, cy) for a shape.
inline double RadialDistance(Radial shape, int dx, int dy) {
  switch (shape) {
    case Radial::Circle:
      return std::sqrt(static_cast<double>(dx * dx + dy * dy));
    case Radial::CenterLeftRight:
      return std::abs(dx);
    case Radial::CenterTopBottom:
      return std::abs(dy);
    case Radial::Corner:
      return std::max(std::abs(dx), std::abs(dy));
  }
  return 0.0;
}

// Reach of a shape on a width x height picture around (cx, cy): the largest
// distance to a corner pixel (circle, truncated), the larger horizontal or
// vertical distance to an edge (bands), or the largest of all four (squares).
inline int RadialReach(Radial shape, int width, int height, int cx, int cy) {
  const int left = std::abs(cx);
  const int right = std::abs(cx - (width - 1));
  const int bottom = std::abs(cy);
  const int top = std::abs(cy - (height - 1));
  switch (shape) {
    case Radial::Circle: {
      double reach = 0.0;
      for (int dx : {left, right})
        for (int dy : {bottom, top}) reach = std::max(reach, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      return static_cast<int>(reach);
    }
    case Radial::CenterLeftRight:
      return std::max(left, right);
    case Radial::CenterTopBottom:
      return std::max(bottom, top);
    case Radial::Corner:
      return std::max(std::max(left, right), std::max(bottom, top));
  }
  return 0;
}

// The gradation colour of one place in blue, green, red order. For the white
// base, far and near are the complemented colours.
struct MixColour {
  double bgr[3];
};

// The two colours of a gradation as channel values in blue, green, red
// order; for the white base each byte is complemented (255 - byte) first.
struct ColourPair {
  int farBgr[3];
  int nearBgr[3];
};

inline ColourPair MakeColourPair(COLORREF farColour, COLORREF nearColour, bool complement) {
  ColourPair c{{GetBValue(farColour), GetGValue(farColour), GetRValue(farColour)},
               {GetBValue(nearColour), GetGValue(nearColour), GetRValue(nearColour)}};
  if (complement)
    for (int k = 0; k < 3; ++k) {
      c.farBgr[k] = 255 - c.farBgr[k];
      c.nearBgr[k] = 255 - c.nearBgr[k];
    }
  return c;
}

inline MixColour GradationMix(const ColourPair& colours, const Blend& b) {
  MixColour m{};
  for (int k = 0; k < 3; ++k) m.bgr[k] = Mix(colours.farBgr[k], colours.nearBgr[k], b);
  return m;
}

// far and near are 0x00BBGGRR colours; complement takes 255 - byte first.
inline MixColour GradationMix(COLORREF farColour, COLORREF nearColour, bool complement, const Blend& b) {
  return GradationMix(MakeColourPair(farColour, nearColour, complement), b);
}

// The order in which a luminance is summed: the gradations add red first,
// (0.59 x green + 0.3 x red) + 0.11 x blue; the colour filter dialog's
// previews add blue first, (0.11 x blue + 0.59 x green) + 0.3 x red. The
// last bit may differ, and with it a channel by one level.
enum class Luminance { RedFirst, BlueFirst };

inline double GradationLuminance(const BYTE* bgr, Luminance order) {
  return order == Luminance::RedFirst ? engine::GreyRedFirst(bgr) : engine::GreyBlueFirst(bgr);
}

// Tints one base pixel with the gradation colour. Black base: black stays
// black, white takes the mix. White base (mix of complemented colours): white
// stays white, black takes the uncomplemented colour.
inline void TintPixel(const MixColour& m, bool whiteBase, Luminance order, const BYTE* in, BYTE* out) {
  const double y = GradationLuminance(in, order);
  if (whiteBase) {
    const double yc = 255.0 - y;
    for (int k = 0; k < 3; ++k) out[k] = ByteRule(255.0 - m.bgr[k] * yc * kInv255);
  } else {
    for (int k = 0; k < 3; ++k) out[k] = ByteRule(m.bgr[k] * y * kInv255);
  }
}

// The fade-outs mix each channel of the pixel directly with the colour; the
// pixel is the near value when pixelNear is true, the far value otherwise.
inline void FadePixel(COLORREF colour, bool pixelNear, const Blend& b, const BYTE* in, BYTE* out) {
  const int colourBgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  for (int k = 0; k < 3; ++k) {
    const double v = pixelNear ? Mix(colourBgr[k], in[k], b) : Mix(in[k], colourBgr[k], b);
    out[k] = ByteRule(v);
  }
}

// Two-colour filter: (light x Y + dark x (255 - Y)) x (1 / 255), truncated,
// with Y = (0.11 x blue + 0.59 x green) + 0.3 x red. Colours in blue, green,
// red order.
inline void TwoColourPixel(const int lightBgr[3], const int darkBgr[3], const BYTE* in, BYTE* out) {
  const double y = engine::GreyBlueFirst(in);
  for (int k = 0; k < 3; ++k)
    out[k] = static_cast<BYTE>(static_cast<int>((lightBgr[k] * y + darkBgr[k] * (255.0 - y)) * kInv255));
}

}  // namespace gradation
