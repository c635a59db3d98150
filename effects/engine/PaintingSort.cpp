// Painting (PaintArt) and the byte sort the rank operations share.
// PaintArt(radius, rank): each channel takes the rank-th smallest value v of
// its (2r + 1)^2 window (RankWindow.h: reflected windows at the edges), then
// the push rule (1 - d / 15) x v + d x o / 15 with o the pixel's own byte and
// d = |o - v|, in double precision, stored by the byte rule. Progress-driven,
// one step per row; a rank outside the window does nothing at all.
// The push rule depends only on (v, o), so it is tabulated once per call.
#include <cstdlib>
#include <optional>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/RankWindow.h"
#include "model/image/CQvImage.h"

void CQvImage::QuickSortBytes(BYTE* a, int lo, int hi) {
  // Hoare partition around the middle byte. The smaller part is sorted by
  // recursion and the larger by iteration, so the stack stays logarithmic
  // whatever the bytes are; the sorted bytes are the same either way.
  while (lo < hi) {
    const BYTE p = a[lo + (hi - lo) / 2];
    int i = lo - 1, j = hi + 1;
    for (;;) {
      do ++i; while (a[i] < p);
      do --j; while (a[j] > p);
      if (i >= j) break;
      const BYTE t = a[i];
      a[i] = a[j];
      a[j] = t;
    }
    if (i - lo < hi - j) {
      QuickSortBytes(a, lo, i - 1);
      lo = j + 1;
    } else {
      QuickSortBytes(a, j + 1, hi);
      hi = i - 1;
    }
  }
}

void CQvImage::PaintArt(int radius, int rank) {
  const int side = 2 * radius + 1;
  // A rank outside the window (or a window without samples) has no value.
  if (radius < 0 || rank < 0 || rank >= side * side) return;
  if (!engine::BeginEffect(*this)) return;
  constexpr double kFifteenth = 0.06666666666666667;
  std::vector<BYTE> push(256 * 256);
  for (int v = 0; v < 256; ++v)
    for (int o = 0; o < 256; ++o) {
      const int d = std::abs(o - v);
      push[v * 256 + o] = ByteRule((1 - d * kFifteenth) * v + d * o * kFifteenth);
    }
  // Rows on every core, each thread with its own window.
  struct Slot {
    Slot(const CQvImage& img, int radius, int rank)
        : window(img, radius, rank), ranks(static_cast<std::size_t>(img.width) * 3) {}
    engine::RankWindow window;
    std::vector<BYTE> ranks;
  };
  std::vector<std::optional<Slot>> slots(static_cast<std::size_t>(engine::Slots()));
  engine::RunRowsInParallel(*this, [&](int y, int slot) {
    std::optional<Slot>& s = slots[static_cast<std::size_t>(slot)];
    if (!s) s.emplace(*this, radius, rank);
    s->window.Row(y, s->ranks.data());
    const BYTE* own = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int i = 0; i < width * 3; ++i) out[i] = push[s->ranks[i] * 256 + own[i]];
  });
}
