#include "effects/previews/SprayMovePreview.h"

#include "effects/engine/ViewRules.h"

namespace preview {

Region SprayMove(const Region& bottomUp, int direction, int radius, int centreX, int centreY) {
  Region out = bottomUp;
  if (bottomUp.Empty()) return out;
  const engine::PixelView view{bottomUp.bgr.data(), out.bgr.data(), bottomUp.width, bottomUp.height,
                               bottomUp.width * 3LL};
  engine::SprayMove(view, direction, radius, centreX, centreY, engine::Rows::Plain);
  return out;
}

}  // namespace preview
