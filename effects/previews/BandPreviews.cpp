/*
 * Copies the source region and rewrites that copy in place with the engine's band row cores. The
 * view handed to the cores uses the copy as both source and target, with rows counted upward. Each
 * core is built once and then called for every row from 0 to height - 1. Blinds takes its first
 * form from a table indexed by mode, and modes 4 and 5 add a second pass over the same copy.
 */
#include "effects/previews/BandPreviews.h"

#include "effects/engine/BandCores.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

using engine::BlindsForm;

// The region's copy as both planes, seen with its rows upward as the cores
// count them.
engine::PixelView InPlaceUpward(Region& out) { return StoredView(out, out); }

void BlindsPass(const engine::PixelView& planes, BlindsForm form, int width, double step) {
  const engine::BlindsRows rows(planes, form, width, step, engine::RampProduct::Exact);
  for (int y = 0; y < planes.height; ++y) rows(y);
}

}  // namespace

Region Blinds(const Region& source, int mode, int width, double step1, double step2) {
  Region out = source;
  // This guard also keeps mode inside kFirst's six entries. An empty region, a width below 1 or a
  // mode outside 0..5 returns the copy untouched.
  if (out.Empty() || width < 1 || mode < 0 || mode > 5) return out;
  static constexpr BlindsForm kFirst[] = {BlindsForm::Horizontal,   BlindsForm::Vertical,
                                          BlindsForm::LeftDiagonal, BlindsForm::RightDiagonal,
                                          BlindsForm::Vertical,     BlindsForm::LeftDiagonal};
  // The same in-place view serves both passes, so the second pass reads the first pass's output,
  // not the original.
  const engine::PixelView planes = InPlaceUpward(out);
  BlindsPass(planes, kFirst[mode], width, step1);
  if (mode == 4) BlindsPass(planes, BlindsForm::Horizontal, width, step2);
  // For example, mode 5 runs LeftDiagonal with step1 and then RightDiagonal with step2 over the
  // first pass's result.
  if (mode == 5) BlindsPass(planes, BlindsForm::RightDiagonal, width, step2);
  return out;
}

Region ButtonRelief(const Region& source, int height, int side, int top) {
  Region out = source;
  if (out.Empty()) return out;
  const engine::PixelView planes = InPlaceUpward(out);
  // There is no check on height, side or top; the relief core receives them as given.
  engine::ButtonReliefRows rows(planes, height, side, top, 1);
  for (int y = 0; y < planes.height; ++y) rows(y);
  return out;
}

}  // namespace preview
