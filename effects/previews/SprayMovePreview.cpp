/*
 * Runs the engine's spray-move rule with rows in the order given, so a bottom-up input is walked
 * bottom first. The output starts as a copy of the source.
 */
#include "effects/previews/SprayMovePreview.h"

#include "effects/engine/ViewRules.h"
#include "effects/previews/RegionRows.h"

namespace preview {

Region SprayMove(const Region& bottomUp, int direction, int radius, int centreX, int centreY) {
  Region out = bottomUp;
  if (bottomUp.Empty()) return out;
  engine::SprayMove(ScreenView(bottomUp, out), direction, radius, centreX, centreY, engine::Rows::Plain);
  return out;
}

}  // namespace preview
