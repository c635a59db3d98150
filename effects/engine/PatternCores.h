// The hexagon patterns and the patterned discs and spheres as cores over a
// pair of planes (PixelView.h), shared by the engine operations and the
// pattern dialog's previews. Each lays the honeycomb of HexLattice.h over
// the planes from their row 0 and visits its cells in the lattice's order,
// one row frame per band for the engine, bare for a preview. The engine
// passes its layers (rows upward); a preview passes its screen-order region
// (rows downward), so its lattice starts at the region's top-left corner
// and its light positions are mirrored to keep their directions on the
// display. Cell pixels are those of the cell's polygon region inside the
// planes; pixels outside every cell are not written. A size below 2 paints
// nothing (the lattice would have no row step).
#pragma once

#include "effects/engine/HexLattice.h"
#include "effects/engine/PixelView.h"

namespace engine {

// The background colour of the disc patterns, in stored byte order.
struct PatternBackground {
  BYTE blue = 0, green = 0, red = 0;
};

// Discs: every cell pixel nearer the centre than size x ratio takes the
// integer mean of the source over the cell, the others the background.
void PatternDiscCells(const PixelView& planes, int size, double ratio, PatternBackground back, Rows rows);

// Spheres: the same discs shaded, each channel the mean + brightness -
// trunc(shade x distance to the light point of position 0 .. 6).
void PatternSphereCells(const PixelView& planes, int size, int shade, int brightness, double ratio,
                        PatternBackground back, int light, RowOrder order, Rows rows);

// Raised circles, in place on the target: every cell pixel nearer the
// centre than size x ratio moves by brightness - trunc(shade x distance).
void PatternRaisedCells(const PixelView& planes, int size, int shade, int brightness, double ratio, Rows rows);

// Patterned spheres, in place on the target: the sphere's shading of the
// picture itself inside the disc, the background outside it.
void PatternedSphereCells(const PixelView& planes, int size, int shade, int brightness, double ratio,
                          PatternBackground back, int light, RowOrder order, Rows rows);

// Patterned discs, in place on the target: the picture inside the disc, the
// background outside it.
void PatternedDiscCells(const PixelView& planes, int size, double ratio, PatternBackground back, Rows rows);

}  // namespace engine
