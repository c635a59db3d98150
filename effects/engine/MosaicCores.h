// The mosaic cores that the engine operations and the dialog previews share.
// Each core lays its lattice over the planes it is given (PixelView.h) and runs
// the cells of one effect; the engine passes the image's layers with rows
// counted up from the bottom row and a row frame per band, a preview passes
// its region (screen rows, or flipped) and no progress. Where a preview's
// layout differs from the result's on purpose, the difference is an argument
// here: the lattice anchor, the crystal's second pass direction, the weave's
// vertical sign, the order of the chocolate tile's bevels.
#pragma once

#include "effects/engine/PixelView.h"

namespace engine {

// Where a lattice starts. ImageBottom: the engine's layout from the image's
// bottom row. RegionTop: a preview's layout from its region's top row (the
// planes in screen order), chosen so that cells are as large and staggered
// the same way on the screen as in the result.
enum class Anchor { ImageBottom, RegionTop };

// Beads: discs of radius r in the mean of the disc r, shaded by the distance
// from the centre; the upper layer's discs reach to r + squareness. With
// lowerLayer a first layer of plain discs fills the gaps.
void BeadsMosaic(const PixelView& planes, int radius, double light, double shade, int squareness,
                 bool lowerLayer, Rows rows);

// Circles: a staggered grid of squares, then one of discs of radius just
// under r + squareness cut to the cell square, each flat in the truncated
// mean of the disc r + squareness.
void CircleMosaic(const PixelView& planes, int radius, int squareness, Anchor anchor, Rows rows);

// Weave: square cells shaded by pattern 1 .. 12 of the offset from the
// centre. The patterns count dy upward on the screen; dySign is +1 when the
// planes' rows run upward (the engine) and -1 when they run downward (a
// preview in screen order).
void WeaveMosaic(const PixelView& planes, int radius, double light, double shade, int pattern, int dySign,
                 Rows rows);

// Crystal: diamonds of radius r in the mean of their square, in two passes;
// the second pass runs its rows upward from -r or downward from the top.
void CrystalMosaic(const PixelView& planes, int radius, double light, double shade, bool secondPassUpward,
                   Rows rows);

// Cylinders: w x l tiles in courses (rows of tiles, or columns with
// columnCourses), each course shifted by 1 / feed of a tile more than the
// last, shaded across the tile's middle column (across) or middle row.
void CylinderMosaic(const PixelView& planes, int tileWidth, int tileLength, double light, double shade,
                    bool across, int feed, bool columnCourses, Anchor anchor, Rows rows);

// Regular polygon tiles on the triangle lattice of the given side.
enum class PolygonTiling { Triangles, Rhombuses, Hexagons };
void PolygonMosaic(const PixelView& planes, int side, PolygonTiling tiling, Rows rows);

// Random polygons on the jittered grid of columns x rows cells (counts
// below 1 count as 1): two triangles per cell, or one quadrilateral.
void RandomPolygonMosaic(const PixelView& planes, int columns, int rows, bool triangles, Rows framing);

}  // namespace engine
