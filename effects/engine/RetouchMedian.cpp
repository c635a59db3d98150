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
#include <optional>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/HueKernels.h"
#include "effects/engine/RankWindow.h"
#include "effects/engine/RetouchMedianRules.h"
#include "model/image/CQvImage.h"

namespace {

// Runs rowFn(y, medians) for every row, cancellable before each row. Rows
// read only basePixels, so they run on every core, each thread with its own
// window.
template <class RowFn>
BOOL MedianRows(CQvImage& img, int radius, RowFn&& rowFn) {
  img.EnsurePixels();
  if (!img.basePixels) return TRUE;
  if (radius < 0) radius = 0;  // no window smaller than the pixel itself
  const int side = 2 * radius + 1;
  struct Slot {
    Slot(const CQvImage& img, int radius, int rank)
        : window(img, radius, rank), medians(static_cast<std::size_t>(img.width) * 3) {}
    engine::RankWindow window;
    std::vector<BYTE> medians;
  };
  std::vector<std::optional<Slot>> slots(static_cast<std::size_t>(engine::Slots()));
  return engine::RunCancellableRowsInParallel(0, img.height, [&](int y, int slot) {
    std::optional<Slot>& s = slots[static_cast<std::size_t>(slot)];
    if (!s) s.emplace(img, radius, (side * side - 1) / 2);
    s->window.Row(y, s->medians.data());
    rowFn(y, s->medians.data());
  }) ? TRUE : FALSE;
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
  return engine::RunCancellableRowsInParallel(0, height, [&](int y, int) {
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x, in += 3, out += 3)
      ::hue::ShiftHueStrengthLuminance(in, out, hue, vividness, brightness, kPi);
  }) ? TRUE : FALSE;
}
