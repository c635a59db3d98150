// The previews of the single-hue filter and the hue gradations. They run the
// engine's hue replacement and gradation cores (HueCores.h):
// - the single hue on the whole picture scaled to the dialog's frame;
// - the gradations of modes 0 .. 5 on a region, each pixel with its own
//   picture coordinates, the concentric and rotation shapes centred on the
//   picture's column W / 2 and row H - 1 - H / 2 (the result's row H / 2 for
//   an odd height, one row lower for an even one);
// - the hexagonal rotation with its lattice laid over the region alone,
//   anchored at the region's lower left corner.
// The interval is the one the engine gets (five times the slider in the
// rotation and the hexagonal rotation).
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

Region SingleHue(const Region& picture, int hue);

// mode 0 horizontal, 1 vertical, 2 left diagonal, 3 concentric, 4 rotation,
// 5 right diagonal; the region's bottom-left pixel is picture pixel
// (x0, y0), y0 the stored row, of a pictureWidth x pictureHeight picture.
Region HueGradation(const Region& source, int mode, int interval, int baseHue, int x0, int y0, int pictureWidth,
                    int pictureHeight);

// Pixels that no processed cell covers keep their colour.
Region HueHexRotation(const Region& source, int side, int interval, int baseHue);

}  // namespace preview
