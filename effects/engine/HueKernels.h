// The hue replacement shared by the single-hue filter, the hue gradations and
// their dialog previews: a pixel keeps its luminance and colour strength and
// takes a new hue in whole degrees. Plain functions, double precision, every
// conversion to an integer truncates toward zero.
#pragma once

#include <cmath>
#include <vector>

#include "effects/engine/EngineMath.h"
#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

namespace hue {

// The program's value of pi for angles, and 1 / 180 as a double.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kOneOver180 = 0.005555555555555556;
// 1 / 0.59 as a double.
inline constexpr double kOneOver059 = 1.6949152542372883;

struct Angle {
  double sinA;
  double cosA;
};

// Sine and cosine of hue h degrees (any integer, not reduced).
inline Angle HueAngle(int h) {
  const double a = h * kPi * kOneOver180;
  return {std::sin(a), std::cos(a)};
}

// Replaces the hue of the pixel (blue, green, red) and writes the new blue,
// green, red bytes to out.
inline void ReplaceHue(int blue, int green, int red, const Angle& angle, BYTE* out) {
  double y = engine::GreyRedFirst(blue, green, red);
  if (y > 255.0) y = 255.0;
  if (y < 0.0) y = 0.0;
  const double u = 0.89 * blue - (0.3 * red + 0.59 * green);
  const double v = 0.7 * red - 0.59 * green - 0.11 * blue;
  double c = std::sqrt(u * u + v * v);
  if (c > 255.0) c = 255.0;
  const double newRed = y + c * angle.sinA;
  const double newGreen = y + c * (-0.3 * angle.sinA - 0.11 * angle.cosA) * kOneOver059;
  const double newBlue = y + c * angle.cosA;
  out[0] = ByteRule(newBlue);
  out[1] = ByteRule(newGreen);
  out[2] = ByteRule(newRed);
}

inline void ReplaceHue(const BYTE* bgr, const Angle& angle, BYTE* out) {
  ReplaceHue(bgr[0], bgr[1], bgr[2], angle, out);
}

// Turns the hue of one pixel (blue, green, red bytes in `in`) by `hue`
// degrees, raises its colour strength by `strength` (kept in 0 .. 255) and
// its luminance by `luminance` (kept in 0 .. 255), and writes the rebuilt
// blue, green, red bytes to out (which may be in). pi is the value of pi the
// caller's rule takes: the retouch takes kPi, the colour adjustment preview
// 3.141592654.
inline void ShiftHueStrengthLuminance(const BYTE* in, BYTE* out, int hue, int strength, int luminance, double pi) {
  const double r = in[2], g = in[1], b = in[0];
  double l = engine::GreyRedFirst(b, g, r) + luminance;
  if (l > 255.0) l = 255.0;
  if (l < 0.0) l = 0.0;
  const double v = 0.7 * r - 0.59 * g - 0.11 * b;
  const double u = 0.89 * b - (0.3 * r + 0.59 * g);
  double c = std::sqrt(u * u + v * v) + strength;
  if (c <= 0.0) c = 0.0;
  if (c > 255.0) c = 255.0;
  double h = std::atan2(v, u) * 180.0 / pi + hue;
  if (h < 0.0) h += 360.0;
  if (h > 360.0) h -= 360.0;
  const double a = h * pi * kOneOver180;
  const double sinA = std::sin(a), cosA = std::cos(a);
  out[2] = ByteRule(l + c * sinA);
  out[1] = ByteRule(l + c * (-0.3 * sinA - 0.11 * cosA) * kOneOver059);
  out[0] = ByteRule(l + c * cosA);
}

// Angle of (dx, dy) around a centre in the program's degrees:
// atan2(dx, dy) x 360 / pi, or 0 at the centre itself.
inline double RotationAngle(int dx, int dy) {
  if (dx == 0 && dy == 0) return 0.0;
  return std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * 360.0 / kPi;
}

// Hue of the rotation gradations: trunc(interval x phi x 0.1 + baseHue).
inline int RotationHue(int interval, int baseHue, int dx, int dy) {
  return static_cast<int>(interval * RotationAngle(dx, dy) * 0.1 + baseHue);
}

// Hue of the position gradations: trunc(position x interval x 0.1 + baseHue).
inline int PositionHue(int position, int interval, int baseHue) {
  return static_cast<int>(static_cast<double>(position * interval) * 0.1 + baseHue);
}

// Sine and cosine of a range of whole hues, computed once each; hues outside
// the range are computed on the spot. Gives exactly HueAngle(h).
class AngleTable {
 public:
  AngleTable(int lowest, int highest) : lowest_(lowest) {
    // Ranges wider than any dialog offers are computed on the spot instead.
    if (highest < lowest || static_cast<long long>(highest) - lowest > kMaxEntries) return;
    angles_.reserve(static_cast<std::size_t>(highest - lowest) + 1);
    for (int h = lowest; h <= highest; ++h) angles_.push_back(HueAngle(h));
  }
  Angle operator()(int h) const {
    const long long i = static_cast<long long>(h) - lowest_;
    if (i >= 0 && i < static_cast<long long>(angles_.size())) return angles_[static_cast<std::size_t>(i)];
    return HueAngle(h);
  }

  static constexpr long long kMaxEntries = 1 << 16;

 private:
  int lowest_;
  std::vector<Angle> angles_;
};

}  // namespace hue
