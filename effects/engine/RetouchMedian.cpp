// Retouch median filters and colour; all three cancellable once per row
// ("処理を中止しました。" and FALSE once the processing flag is cleared),
// reading basePixels and writing pixels, no progress.
//   RetouchMedian(radius, M): m the median of the (2r + 1)^2 window
//     (RankWindow.h), o the own byte, d = |o - m|:
//     (1 - d / M) x m + d x o / M in double precision, byte rule.
//   RetouchNoiseRemoval(radius, T): the three medians replace the pixel when
//     any channel differs from its median by more than T (integers).
//   RetouchBrightnessVividness(hue, vividness, brightness): luminance and
//     colour differences Y, Cr, Cb in double precision, shifted and back.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/RankWindow.h"
#include "effects/engine/RetouchMedianRules.h"
#include "model/image/CQvImage.h"

namespace {

// Runs rowFn(y, medians) for every row, cancellable before each row.
template <class RowFn>
BOOL MedianRows(CQvImage& img, int radius, RowFn&& rowFn) {
  img.EnsurePixels();
  if (!img.basePixels) return TRUE;
  if (radius < 0) radius = 0;  // no window smaller than the pixel itself
  const int side = 2 * radius + 1;
  engine::RankWindow window(img, radius, (side * side - 1) / 2);
  std::vector<BYTE> medians(static_cast<std::size_t>(img.width) * 3);
  for (int y = 0; y < img.height; ++y) {
    if (!ContinueRow()) return FALSE;
    window.Row(y, medians.data());
    rowFn(y, medians.data());
  }
  return TRUE;
}

constexpr double kPi = 3.14159265358979;

}  // namespace

BOOL CQvImage::RetouchMedian(int radius, double strength) {
  const std::vector<BYTE> rule = engine::MedianPullTable(strength);
  return MedianRows(*this, radius, [&](int y, const BYTE* medians) {
    const BYTE* own = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int i = 0; i < width * 3; ++i) out[i] = rule[medians[i] * 256 + own[i]];
  });
}

BOOL CQvImage::RetouchNoiseRemoval(int radius, double threshold) {
  return MedianRows(*this, radius, [&](int y, const BYTE* medians) {
    const BYTE* own = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width * 3; x += 3) {
      const BYTE* from = engine::IsNoiseOutlier(own + x, medians + x, threshold) ? medians + x : own + x;
      out[x] = from[0];
      out[x + 1] = from[1];
      out[x + 2] = from[2];
    }
  });
}

BOOL CQvImage::RetouchBrightnessVividness(short hue, short vividness, short brightness) {
  EnsurePixels();
  if (!basePixels) return TRUE;
  const auto store = [](double v) -> BYTE {
    const int t = static_cast<int>(v);
    return static_cast<BYTE>(t > 255 ? 255 : t < 0 ? 0 : t);
  };
  for (int y = 0; y < height; ++y) {
    if (!ContinueRow()) return FALSE;
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      const double r = in[2], g = in[1], b = in[0];
      const double lum = 0.3 * r + 0.59 * g + 0.11 * b;
      const double cr = 0.7 * r - 0.59 * g - 0.11 * b;
      const double cb = 0.89 * b - (0.3 * r + 0.59 * g);
      double l = lum + brightness;
      if (l > 255) l = 255;
      else if (l < 0) l = 0;
      double c = std::sqrt(cb * cb + cr * cr) + vividness;
      if (c <= 0) c = 0;
      else if (c > 255) c = 255;
      double a = std::atan2(cr, cb) * 180 / kPi + hue;
      if (a < 0) a += 360;
      if (a > 360) a -= 360;
      const double t = a * kPi * 0.005555555555555556;
      const double s = std::sin(t), k = std::cos(t);
      out[2] = store(l + c * s);
      out[1] = store(l + c * (-0.3 * s - 0.11 * k) * 1.6949152542372883);
      out[0] = store(l + c * k);
    }
  }
  return TRUE;
}
