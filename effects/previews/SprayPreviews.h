// Previews of the spray dialog's effects on a region in screen order (row 0
// the region's top row). Each runs its operation's rule (ViewRules.h) on the
// region: sources are looked for and mirrored inside the region, random
// numbers are drawn in the region's own pixel order after seeding with 0,
// and position-dependent phases count from the region's top-left pixel. Two
// rules take a twist on screen rows: the diagonal sprays swap their
// diagonals and the angle spray negates its angle, so each rises or falls on
// screen as the operation does on the picture. The glows blur only the
// region's interior, 5 pixels from each edge, with arithmetic of their own.
// Values are the dialog's slider positions; radii, amplitudes, run bounds
// and amounts are at least 1.
#pragma once

#include "effects/previews/PreviewRegion.h"
#include "platform/core/Types.h"

namespace preview {

// ---- pixels moved --------------------------------------------------------
// Scatter within a square of side `radius`: 2 numbers per pixel (row offset
// first), the mirrored source rule. Leaves the generator where the last
// draw left it.
Region Spray(const Region& source, int radius);
Region CutGlass(const Region& source, int amplitude);
Region BlockGlass(const Region& source, int size);
Region SandPainting(const Region& source, int radius);
Region SprayHorizontal(const Region& source, int radius);
Region SprayVertical(const Region& source, int radius);
Region SprayUpRight(const Region& source, int radius);
Region SprayUpLeft(const Region& source, int radius);
// degrees in -90 .. 90; positive rises to the right on screen.
Region SprayAngle(const Region& source, int radius, int degrees);
Region CutGlassHorizontal(const Region& source, int amplitude);
Region CutGlassVertical(const Region& source, int amplitude);
Region SandPaintingWhiteBase(const Region& source, int radius, COLORREF colour);
Region SandPaintingBlackBase(const Region& source, int radius, COLORREF colour);
Region SprayOutline(const Region& source, int radius, int sensitivity);
Region SprayWhite(const Region& source, int radius);

// ---- lines, oil painting, noise, edges ----------------------------------
// Bands start at the region's top row (left column) and take their colours
// from it; vertical runs grow downwards.
Region LinesHorizontal(const Region& source, int runBound);
Region LinesVertical(const Region& source, int runBound);
Region RandomMosaicHorizontal(const Region& source, int runBound, int bandHeight);
Region RandomMosaicVertical(const Region& source, int runBound, int bandWidth);
// The window is mirrored about the pixel at the region's edges, and a
// mirrored cell still outside a region smaller than the window is held at
// the region's edge.
Region OilPainting(const Region& source, int radius, int coarseness);
Region FullNoiseColor(const Region& source, int amount);
Region FullNoiseGray(const Region& source, int amount);
// Each pixel is compared with the one a column right and a row down; the
// bottom row and the right column keep their colours.
Region EdgesShaded(const Region& source, int threshold, int shade);
Region EdgesInColor(const Region& source, int threshold, COLORREF colour);
Region EdgesColor(const Region& source, int threshold);

// ---- glows --------------------------------------------------------------
Region Pearl(const Region& source, int radius);
Region Haze(const Region& source, int radius);
Region Dull(const Region& source, int radius);
Region SoftGlow(const Region& source, int radius);

}  // namespace preview
