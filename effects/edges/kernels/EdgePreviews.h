// Previews of the outline dialog and of the sketch dialog's ten modes, on a
// region in screen order (row 0 the region's top row).
//
// The convolutions compute only the pixels whose whole window lies inside
// the region and leave the band of the kernel's radius white
// (effects/previews/KernelPreviews.h): the outline kernel and the ink and
// sketch edge kernel are laid out in screen order, so on screen they weigh
// the same neighbours as the commands' stored-order kernels. The sketch
// preview's per-pixel steps have arithmetic of their own (spelled out at
// each step), and most of them paint the region's outer 10 pixels white
// (the margin rule), which hides the convolutions' white bands and the
// artefacts they cause next to them.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// The outline effect: the plain convolution with the outline kernel of the
// three values; the region unchanged when they have no kernel.
Region OutlinePreview(const Region& source, int direction, int level, int strength);

// ---- the sketch preview's steps ----------------------------------------
constexpr int kSketchMargin = 10;
// Whether (x, y) lies in the outer kSketchMargin pixels of a w x h region.
inline bool InSketchMargin(int x, int y, int w, int h) {
  return x < kSketchMargin || x >= w - kSketchMargin || y < kSketchMargin || y >= h - kSketchMargin;
}

// passes (1 .. 5) in-place passes of the smoothing cone, rows from the top;
// the region unchanged for any other number.
Region SketchSmoothing(const Region& source, int passes);
// 255 minus the directional edge response; the region unchanged when the
// direction, sensitivity and strength have no kernel.
Region SketchEdge(const Region& source, int direction, int sensitivity, int strength);
// The edge result laid over the unprocessed region: with the edge pixel's
// grey Y = 0.3 red + 0.11 blue + 0.59 green (double, not rounded) and
// k = 255 - Y as a float, each channel o becomes
// trunc((255 Y + k o) x 0.003921569f); the margin white.
Region TraceBlend(const Region& original, const Region& edges);
// The pressure kernel (1 .. 5) on the interior; unchanged for another value.
Region PressureSharpening(const Region& source, int pressure);
// Each channel c becomes 255 / (255 - density) x (c - density) in double,
// the quotient first, limited to 0 .. 255 and truncated; with grey the
// pixel is trunc(0.3 red' + 0.11 blue' + 0.59 green') of the limited values
// before truncation. No margin. density 0 .. 254.
Region SketchLevels(const Region& source, int density, bool grey);
// Black where threshold >= 0.3 red + 0.59 green + 0.11 blue (double), else
// white; the margin white.
Region SketchThreshold(const Region& source, int threshold);
// Each channel c becomes 255 / (255 - 2 q) x (c - q) in double, the quotient
// first, limited to 0 .. 255 and truncated; the margin white. q 0 .. 100.
Region SketchContrast(const Region& source, int contrast);

// ---- the sketch preview ---------------------------------------------------
// What the sketch preview reads from its dialog when it paints.
struct SketchControls {
  int mode = 0;         // 0 .. 9
  int direction = -1;   // the first checked direction button, -1 for none
  int sensitivity = 0;  // slider positions 1066 .. 1070
  int strength = 0;
  int blur = 0;
  int brightness = 0;
  int sharpness = 0;
};

// The metal tone step of the ink modes: every channel through the metal
// curve of depth (10 .. 70), the region greyed first when grey is set. The
// sketch dialog passes the metal dialog's preview.
using MetalTone = Region (*)(const Region& source, int depth, bool grey);

// The mode's pipeline:
//   0 カラーインク, 1 水墨画: smoothing, metal tone (greyed in mode 1 only),
//     edge, contrast on くっきり;
//   2 黒インク: smoothing, metal tone in colour (the command greys in its
//     tone step; the preview keeps the colours), edge, threshold on くっきり;
//   3 トレース: edge, trace blend;
//   4 色鉛筆, 5 鉛筆, 6 ペン: edge, trace blend, pressure sharpening, then
//     levels (4), levels and grey (5) or threshold (6) on 濃度;
//   7 パステル画, 8 木炭画, 9 コンテ画: the same with the spray dialog's
//     scatter (amount 粗さ) in place of the sharpening.
// Another mode gives the region unchanged.
Region SketchPreview(const Region& source, const SketchControls& controls, MetalTone metal);

}  // namespace preview
