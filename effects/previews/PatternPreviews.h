// The previews of the pattern dialog: the engine's honeycomb cores run on
// the region in screen order, so the lattice starts at the region's
// top-left corner with its rows running down the screen, cells cut by the
// region's edges keep only their pixels inside it, and the light positions
// keep their directions on the display (1 upper left, 2 top, 3 upper right,
// 4 lower right, 5 bottom, 6 lower left; 0 the centre). size is the cell
// size (2 or more, else the routine paints nothing beyond its start), ratio
// the disc's radius as a fraction of it; background colours are given as
// red, green, blue.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

struct PatternColour {
  BYTE red = 0, green = 0, blue = 0;
};

// 円板: discs of each cell's mean colour on the background colour, which
// also fills what no cell covers.
Region PatternDisc(const Region& source, int size, double ratio, PatternColour back);

// 球 and 蜂の巣: the discs shaded from the light point, on the background.
Region PatternSphere(const Region& source, int size, int shade, int brightness, double ratio, PatternColour back,
                     int light);

// 丸く盛上げる and 柄入りの蜂の巣: the picture shaded from each cell's centre
// inside the disc, unchanged outside it.
Region PatternRaised(const Region& source, int size, int shade, int brightness, double ratio);

// 柄入りの球: the picture shaded from the light point inside the disc, the
// background outside it within the cells.
Region PatternedSphere(const Region& source, int size, int shade, int brightness, double ratio,
                       PatternColour back, int light);

// 柄入りの円板: the picture inside the disc, the background outside it
// within the cells.
Region PatternedDisc(const Region& source, int size, double ratio, PatternColour back);

}  // namespace preview
