// The gradations and fade-outs as cores over a pair of planes (PixelView.h),
// shared by the engine operations and the colour filter dialog's preview.
// Each core computes one row of the planes per call, so the engine runs it
// in its row frames and a preview runs every row bare. The planes' rows run
// upward as the engine stores them (a preview hands its screen-order picture
// flipped): the top-to-bottom shapes count their axis from the planes' last
// row, and centres are given in the planes' row numbers. What the preview
// does differently is an argument: the order of the luminance sum and the
// centre it passes.
#pragma once

#include <vector>

#include "effects/engine/GradationKernels.h"
#include "effects/engine/PixelView.h"

namespace gradation {

// Straight gradation: the start colour at the left edge (the top row), the
// end colour at the right edge (the bottom row).
class StraightGradationRows {
 public:
  StraightGradationRows(const engine::PixelView& planes, bool alongColumns, COLORREF endColour, COLORREF startColour,
                        double bias, bool whiteBase, Luminance order);
  void operator()(int row) const;

 private:
  engine::PixelView p_;
  bool alongColumns_;
  COLORREF end_, start_;
  double bias_;
  bool whiteBase_;
  Luminance order_;
  std::vector<MixColour> columnMixes_;
};

// Radial gradation around (cx, cy), the centre colour there and the outer
// colour at the shape's reach times the bias. A row's colours are mixed into
// a buffer: the call with one keeps its own, so rows computed side by side
// each pass their thread's buffer.
class RadialGradationRows {
 public:
  RadialGradationRows(const engine::PixelView& planes, Radial shape, COLORREF outerColour, COLORREF centreColour,
                      int cx, int cy, double bias, bool whiteBase, Luminance order);
  void operator()(int row) { (*this)(row, rowMixes_); }
  void operator()(int row, std::vector<MixColour>& rowMixes) const;

 private:
  engine::PixelView p_;
  Radial shape_;
  int cx_, cy_;
  double bias_;
  bool whiteBase_;
  Luminance order_;
  int reach_;
  ColourPair colours_;
  int nearestDx_, farthestDx_;
  std::vector<MixColour> columnMixes_;  // the vertical bands' colours
  std::vector<MixColour> rowMixes_;

  MixColour MixAt(int dx, int dy) const;
};

// Straight fade along the columns (from the left) or the rows (from the top
// row); pixelNear: the picture lies at that start end, the colour at the far
// end.
class StraightFadeRows {
 public:
  StraightFadeRows(const engine::PixelView& planes, bool alongColumns, bool pixelNear, COLORREF colour, double bias);
  void operator()(int row) const;

 private:
  engine::PixelView p_;
  bool alongColumns_;
  bool pixelNear_;
  COLORREF colour_;
  double bias_;
  std::vector<Blend> columnBlends_;
};

// Circular fade: the picture at (cx, cy), the colour at the reach times the bias.
class CircleFadeRows {
 public:
  CircleFadeRows(const engine::PixelView& planes, COLORREF colour, int cx, int cy, double bias);
  void operator()(int row) const;

 private:
  engine::PixelView p_;
  COLORREF colour_;
  int cx_, cy_;
  double bias_;
  int reach_;
};

// The two-colour filter: light colour where the picture is light, dark
// where it is dark (0x00BBGGRR colours).
class TwoColourRows {
 public:
  TwoColourRows(const engine::PixelView& planes, COLORREF light, COLORREF dark);
  void operator()(int row) const;

 private:
  engine::PixelView p_;
  int light_[3];
  int dark_[3];
};

}  // namespace gradation
