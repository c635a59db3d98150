// The blinds and the button relief as row cores over a pair of planes
// (PixelView.h), shared by the engine operations and the dialogs' previews.
// The planes' rows run upward as the engine stores them (row 0 is the bottom
// of the picture); a preview hands its screen-order region flipped. Each
// core computes one row per call, so the engine runs it in its row frames
// and a preview runs every row bare. Where a preview computes differently,
// the difference is an argument: how the blinds' ramp product is rounded,
// and where the relief starts counting its right and top distances.
#pragma once

#include <vector>

#include "effects/engine/PixelView.h"

namespace engine {

// The phase of pixel (x, y): x, the row counted from the top, x + y, or
// (width - 1 - x) + y.
enum class BlindsForm { Vertical, Horizontal, LeftDiagonal, RightDiagonal };

// How the ramp's offset trunc((phase mod pitch - pitch / 2) x depth) is
// formed: from the product rounded to a double (the operations), or from the
// exact product (the blinds dialog's preview). They differ where the
// product lies within half a unit of the last place of a whole number: with
// a depth of -18.7 and -10 the operations add 187, the preview 186.
enum class RampProduct { Double, Exact };

// The offsets of the phases 0 .. count - 1 (count at most pitch), each held
// to -255 .. 255, which moves every byte to the same limit as a larger one.
std::vector<int> RampOffsets(int pitch, double depth, int count, RampProduct product);

// One pass of blinds: every byte of a target row becomes the source byte
// plus the pixel's ramp offset, limited to 0 .. 255. Source and target may
// be the same planes. pitch at least 1.
class BlindsRows {
 public:
  BlindsRows(const PixelView& planes, BlindsForm form, int pitch, double depth, RampProduct product);
  void operator()(int y) const;

 private:
  PixelView p_;
  BlindsForm form_;
  int pitch_;
  long long rows_;
  std::vector<int> offsets_;
  std::vector<BYTE> up_, down_;
};

// The button relief: bands of the given height along the four edges, the
// left one raised by side and the right one lowered by it, the top one
// raised by top and the bottom one lowered by it, each corner split on its
// diagonal. The left and bottom distances count from 0 at the edge pixel;
// the right and top ones from farEdgeStart (0 for the operation, 1 for the
// dialog's preview, whose right and top bands are one pixel narrower).
class ButtonReliefRows {
 public:
  ButtonReliefRows(const PixelView& planes, int height, int side, int top, int farEdgeStart);
  // Not to be run on two rows at once: it keeps one row's changes.
  void operator()(int y);

 private:
  PixelView p_;
  int n_, side_, top_, farStart_;
  std::vector<int> change_;
};

}  // namespace engine
