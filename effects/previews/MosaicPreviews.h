// The previews of the mosaic dialogs: circles, beads, the mosaic dialog's
// region mosaics, regular tiles, random shapes, crystals, weave and
// cylinders. Each takes the source region in screen order and returns the
// region with the effect applied; pixels that no cell covers keep their
// colour. They run the engine's own cores (effects/engine/MosaicCores.h) on
// the region, with the lattice anchored at the region's top-left corner, so a
// preview shows the kind and size of the result's cells rather than their
// exact positions; cells cut by the region's edges average only their pixels
// inside it.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// Circular mosaic: radius 3 .. 100, squareness 0 .. 50.
Region CircleMosaic(const Region& source, int radius, int squareness);

// Beads: shade is the shading per pixel of distance (the slider x 0.1);
// doubleLayer ("ダブル") paints the lower layer of plain beads first.
Region Beads(const Region& source, int radius, double light, double shade, int squareness, bool doubleLayer);

// The mosaic dialog's modes: 1 normal, 2 shifted, 3 shifted with gaps
// (gapX, gapY), 4 chocolate and 5 brick tiles (gapX the bevel height, gapY
// the shade). Any other mode returns the source unchanged.
Region Mosaic(const Region& source, int mode, int tileWidth, int tileLength, int gapX, int gapY);

// Regular tiles: mode 0 triangles, 1 rhombuses, 2 hexagons; anything else
// returns the source unchanged.
Region TileMosaic(const Region& source, int mode, int side);

// Random shapes on a grid of columns x rows cells (counts below 1 count as
// 1): mode 0 triangles, 1 quadrilaterals; anything else returns the source
// unchanged.
Region RandomShapeMosaic(const Region& source, int mode, int columns, int rows);

// Crystal: upward ("上向き") or downward ("下向き") as the result will look.
Region Crystal(const Region& source, int radius, double light, double shade, bool upward);

// Weave with the engine's pattern code 1 .. 12 (WeavePatternCode) and its
// shade factor (WeaveShadeFactor).
Region Weave(const Region& source, int radius, double light, double shade, int patternCode);

// Cylinders: tiles of width x length, roundness across the tile (across,
// "横") or along it ("縦"), courses offset by 1 / feedStep of a tile; rows of
// tiles ("横送り") or columns (columnCourses, "縦送り").
Region Cylinder(const Region& source, int width, int length, double light, double shade, bool across,
                int feedStep, bool columnCourses);

// The weave dialog's twelve shading buttons in template order: the engine's
// pattern code of button index 0 .. 11 (0 for any other index).
int WeavePatternCode(int index);
// The shade factor the weave command hands the engine: the slider value
// divided by 255 for the two knit patterns (編目１, 編目２), times 0.1 for
// the others.
double WeaveShadeFactor(int index, int shade);
// The dialog's preview multiplies by the reciprocal 0.00392156862745098
// instead of dividing; for some values the two differ in the last bit.
double WeavePreviewShadeFactor(int index, int shade);

}  // namespace preview
