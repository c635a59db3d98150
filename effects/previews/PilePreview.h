// The pile dialog's twelve modes (pile, random tile and brightness pile, each
// left to right, right to left, top to bottom and bottom to top): the
// routine the command calls for a mode and gloss choice with the arguments
// it forms from the sliders, and the preview of that call on a region in
// screen order. Each strand brightens towards the named side with gloss and
// darkens towards the other side without; the preview runs the routine's
// rule on the region's rows, top first, and for the vertical modes takes the
// other ramp (from the strand's start where the routine ramps from its end,
// and the reverse), so the ramp runs the same way on screen.
#pragma once

#include "effects/engine/ViewRules.h"
#include "effects/previews/PreviewRegion.h"
#include "model/image/CQvImage.h"

namespace preview {

using engine::PileRoutine;

struct PileCall {
  PileRoutine routine = nullptr;
  engine::PileShape shape{};  // the routine's rule
  int length = 0;
  double step = 0.0;
  int band = 0;
  int brighten = 0;
};

// The modes 0 .. 11; gloss 0 is "光沢あり", anything else "光沢なし". The
// sliders are the positions of 1066, 1067 and 1068: piles and brightness
// piles take the step from the second (band 1), random tiles from the third
// and their band from the second. A mode outside 0 .. 11 gives no routine.
PileCall PileCallFor(int mode, int gloss, int slider1, int slider2, int slider3);

// The call's rule on the region; the region unchanged when it has no routine.
Region Pile(const Region& source, const PileCall& call);

}  // namespace preview
