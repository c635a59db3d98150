// The outline, ink and sketch effects on the whole picture: chains of the
// image's own operations on its layers. Each operation reads basePixels and
// writes pixels, so the chains copy the pixels into the base layer before
// every step; the over and mask layers serve as scratch inside one chain and
// are freed before it ends. The ink and sketch chains make and free their
// base copies themselves; the outline convolution reads the base copy its
// caller makes.
#pragma once

#include "model/image/CQvImage.h"

namespace edges {

// The values the ink and sketch commands take from the sketch dialog.
struct SketchSettings {
  int direction = -1;  // kernels::EdgeDirection
  int sensitivity = 0; // the kernel's level
  int strength = 0;
  int blur = 0;        // 曖昧さ (smoothing passes), 筆圧 (pressure) or 粗さ (spray spread)
  int brightness = 0;  // 明るさ (tone strength 80 - value) or 濃度 (levels, threshold)
  int sharpness = 0;   // くっきり (levels bounds or threshold of the ink effects)
};

// pixels := the convolution of basePixels with the outline kernel (stored
// rows); without a kernel for the three values the pixels stay as they are.
void DrawOutline(CQvImage& image, int direction, int level, int strength);

// pixels := 255 - the directional edge response of basePixels; nothing for
// a key without a kernel.
void ApplyEdgeKernel(CQvImage& image, const SketchSettings& settings);

// settings.blur (1 .. 5) passes of the smoothing kernel over overPixels in
// place; no pass for any other value.
void ApplySmoothingPasses(CQvImage& image, const SketchSettings& settings);

enum class InkStyle {
  Colour,  // カラーインク: colour tone, then the levels stretch
  Wash,    // 水墨画: grey tone, then the levels stretch
  Black,   // 黒インク: grey tone, then the two-tone threshold
};
// Smoothing, tone, edge and the last step, on the image's pixels.
void RunInk(CQvImage& image, InkStyle style, const SketchSettings& settings);

enum class SketchStyle { Trace, ColourPencil, Pencil, Pen, Pastel, Charcoal, Conte };

// What follows the trace core: the strokes (pressure kernel or spray), the
// tone (levels or two-tone) and a last greyscale.
struct SketchFinish {
  enum Stroke { kNoStroke, kPressure, kSpray } stroke;
  enum Tone { kNoTone, kLevels, kTwoTone } tone;
  bool grey;
};
const SketchFinish& FinishOf(SketchStyle style);

// The edges in the chosen direction drawn in the picture's own colours on
// white: source colour where the edge is darkest, white where there is none.
void TraceCore(CQvImage& image, const SketchSettings& settings);
// The trace core and the style's finish, on the image's pixels.
void RunSketch(CQvImage& image, SketchStyle style, const SketchSettings& settings);

}  // namespace edges
