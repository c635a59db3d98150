// The effect rules that the dialog previews share with the engine, each over
// a PixelView: the CQvImage operation runs it on its layers with framed rows,
// a preview on its screen-order region with plain rows. Rows are visited in
// memory order and the random ones seed the generator with 0 first, so a
// preview is its operation on another block. Where a preview's rule differs
// on purpose (the diagonals' and the angle's vertical sense, the ramp of the
// vertical piles, the order of the oil painting's grey sum), the difference
// is an argument here. Callers pass sizes of at least 1 x 1 and a target that
// already holds the picture (a pixel a rule leaves alone keeps it).
#pragma once

#include "effects/engine/PixelView.h"

namespace engine {

// ---- displacements (Displacement.cpp, CutGlass.cpp) -------------------
// Scatter within a square: draws dy then dx per pixel, mirrored candidates.
void Spray(const PixelView& v, int spread, Rows rows);
// Rows and columns displaced by trunc(amplitude x sin(index)).
void CutGlass(const PixelView& v, int amplitude, Rows rows);
void CutGlassHorizontal(const PixelView& v, int amplitude, Rows rows);
void CutGlassVertical(const PixelView& v, int amplitude, Rows rows);
// Random displacement growing across blocks of the given size.
void BlockGlass(const PixelView& v, int size, Rows rows);

// ---- sand paintings (SandPaintings.cpp) --------------------------------
enum class SandGround {
  Own,    // a brighter candidate is kept, else white; no candidate keeps the pixel
  White,  // a brighter candidate gives the colour, else white; no candidate white
  Black,  // a brighter candidate gives black, else the colour; no candidate black
};
void SandPainting(const PixelView& v, int spread, SandGround ground, COLORREF color, Rows rows);

// ---- sprays (Sprays.cpp) ----------------------------------------------
// One draw d per pixel, displaced by (d x unitX, d x unitY).
void SprayAlong(const PixelView& v, int spread, int unitX, int unitY, Rows rows);
// One draw per pixel along the angle in degrees (positive rises towards
// higher rows of the view).
void SprayAngle(const PixelView& v, int spread, int angle, Rows rows);
// The six spray-move fields: 0 grows leftwards, 1 rightwards, 2 towards row
// 0, 3 towards the last row, 4 outwards from the view's centre, 5 outwards
// from (centreX, centreY).
void SprayMove(const PixelView& v, int direction, int spread, int centreX, int centreY, Rows rows);
void SprayOutline(const PixelView& v, int spread, int sensitivity, Rows rows);
void SprayWhite(const PixelView& v, int spread, Rows rows);

// ---- strands (RandomLines.cpp, Piles.cpp) ------------------------------
// Bands start at row (column) 0 of the view and take their colours from
// their first row (column); vertical strands run from row 0 on.
void RandomLines(const PixelView& v, bool horizontal, int maxRun, int thickness, Rows rows);
struct PileShape {
  bool horizontal;  // strands along rows
  bool fromEnd;     // the ramp grows towards the strand's start
  bool ownPixel;    // brightness pile: every pixel ramps its own colour
};
void Pile(const PixelView& v, PileShape shape, int length, double step, int thickness, int brighten,
          Rows rows);
// The rule of each of the eight pile routines of CQvImage ({} for another).
using PileRoutine = void (CQvImage::*)(int length, double step, int thickness, int brighten);
PileShape PileShapeOf(PileRoutine routine);

// ---- oil painting (OilPainting.cpp) ------------------------------------
// The order in which a cell's grey value is summed before it is truncated.
enum class GreyOrder {
  GreenFirst,  // 0.59 green + 0.30 red + 0.11 blue
  BlueFirst,   // 0.11 blue + 0.59 green + 0.30 red
};
void OilPainting(const PixelView& v, int radius, int roughness, GreyOrder order, Rows rows);

// ---- noise and edges (NoiseEdges.cpp) ----------------------------------
// The sign chain starts at +amount on the first pixel of row 0.
void FullNoise(const PixelView& v, int amount, bool colour, Rows rows);
// P is compared with its neighbour one column right and one row further in
// memory; the last row and the last column keep their values.
void EdgesShaded(const PixelView& v, int threshold, int shade, Rows rows);
void EdgesInColor(const PixelView& v, int threshold, COLORREF colour, Rows rows);
void EdgesColor(const PixelView& v, int threshold, Rows rows);

// ---- glows (Glows.cpp) -------------------------------------------------
enum class GlowKind { Pearl, Haze, Dull, SoftGlow };
// The final blend of a glow over count pixels: blurred holds the blurred
// spray and receives the result, original is the picture before the effect.
void BlendGlow(GlowKind kind, BYTE* blurred, const BYTE* original, int count);

}  // namespace engine
