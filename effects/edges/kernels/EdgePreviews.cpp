// Outline and sketch previews (EdgePreviews.h). The convolutions run on the
// image's own convolver (KernelPreviews.h), the scatter is the spray
// dialog's preview, and the sketch modes follow the finish table of the
// sketch commands (SketchEffects.h).
#include "effects/edges/kernels/EdgePreviews.h"

#include "effects/edges/kernels/EdgeKernels.h"
#include "effects/edges/kernels/SketchEffects.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/SprayPreviews.h"

namespace preview {

namespace {

using kernels::RowOrder;

// Clamps to 0 .. 255 before the cast, which then truncates: 254.9 gives 254 and -3 gives 0.
BYTE LimitAndTruncate(double v) {
  if (v < 0.0) v = 0.0;
  if (v > 255.0) v = 255.0;
  return static_cast<BYTE>(v);
}

void PaintWhite(BYTE* p) { p[0] = p[1] = p[2] = 255; }

// Each channel through scale x (c - low), limited and truncated; the
// margin white when asked.
Region Stretch(const Region& source, double scale, int low, bool margin) {
  Region out(source.width, source.height);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      BYTE* o = out.At(x, y);
      if (margin && InSketchMargin(x, y, source.width, source.height)) {
        PaintWhite(o);
        continue;
      }
      const BYTE* p = source.At(x, y);
      // Example: scale 255 / 55 and low 200 take a channel of 230 to 139.09, stored as 139.
      for (int c = 0; c < 3; ++c) o[c] = LimitAndTruncate(scale * (p[c] - low));
    }
  return out;
}

}  // namespace

Region OutlinePreview(const Region& source, int direction, int level, int strength) {
  return ConvolveInterior(source, kernels::BuildOutlineKernel(direction, level, strength, RowOrder::kScreen));
}

Region SketchSmoothing(const Region& source, int passes) {
  // The ink modes' 曖昧さ slider runs 0 .. 5, so position 0 means no smoothing.
  if (passes < 1 || passes > 5) return source;
  return ConvolveRepeated(source, kernels::SmoothingKernel(), passes);
}

Region SketchEdge(const Region& source, int direction, int sensitivity, int strength) {
  return ConvolveInteriorInverted(source,
                                  kernels::BuildOutlineKernel(direction, sensitivity, strength, RowOrder::kScreen));
}

Region TraceBlend(const Region& original, const Region& edges) {
  Region out(original.width, original.height);
  for (int y = 0; y < original.height; ++y)
    for (int x = 0; x < original.width; ++x) {
      BYTE* q = out.At(x, y);
      if (InSketchMargin(x, y, original.width, original.height)) {
        PaintWhite(q);
        continue;
      }
      const BYTE* e = edges.At(x, y);
      const BYTE* o = original.At(x, y);
      // The bytes are stored blue, green, red, so e[2] is red.
      const double grey = 0.3 * e[2] + 0.11 * e[0] + 0.59 * e[1];
      const float k = static_cast<float>(255.0 - grey);
      for (int c = 0; c < 3; ++c)
        q[c] = static_cast<BYTE>(static_cast<int>((255.0 * grey + k * o[c]) * 0.003921569f));
    }
  return out;
}

Region PressureSharpening(const Region& source, int pressure) {
  return ConvolveInterior(source, kernels::PressureKernel(pressure));
}

Region SketchLevels(const Region& source, int density, bool grey) {
  // Without grey this is the stretch with no margin: density 200 maps 200 and below to 0 and 255
  // to 255.
  if (!grey) return Stretch(source, 255.0 / (255 - density), density, false);
  const double scale = 255.0 / (255 - density);
  Region out(source.width, source.height);
  // Walks the packed bytes three at a time and takes the grey from the limited doubles, not from
  // truncated bytes. Example: density 200 with blue, green, red 255, 230, 210 gives 255, 139.09
  // and 46.36, and grey 124.
  for (size_t i = 0; i < source.bgr.size(); i += 3) {
    double v[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = scale * (source.bgr[i + c] - density);
      if (v[c] < 0.0) v[c] = 0.0;
      if (v[c] > 255.0) v[c] = 255.0;
    }
    const BYTE g = static_cast<BYTE>(static_cast<int>(0.3 * v[2] + 0.11 * v[0] + 0.59 * v[1]));
    out.bgr[i] = out.bgr[i + 1] = out.bgr[i + 2] = g;
  }
  return out;
}

Region SketchThreshold(const Region& source, int threshold) {
  Region out(source.width, source.height);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      BYTE* o = out.At(x, y);
      const BYTE* p = source.At(x, y);
      const double v = 0.3 * p[2] + 0.59 * p[1] + 0.11 * p[0];
      // The margin is white even where the pixel is dark; at threshold 128, a pixel of grey
      // exactly 128 turns black.
      const bool black = !InSketchMargin(x, y, source.width, source.height) && threshold >= v;
      o[0] = o[1] = o[2] = black ? 0 : 255;
    }
  return out;
}

Region SketchContrast(const Region& source, int contrast) {
  // Example: contrast 50 gives scale 255 / 155, so channels of 50 and below become 0, and 205 and
  // above become 255.
  return Stretch(source, 255.0 / (255 - contrast - contrast), contrast, true);
}

Region SketchPreview(const Region& source, const SketchControls& c, MetalTone metal) {
  if (c.mode >= 0 && c.mode <= 2) {
    Region work = SketchSmoothing(source, c.blur);
    // Depth is 80 - brightness, which runs 70 .. 10 over the slider's 10 .. 70; only mode 1 greys
    // first.
    work = metal(work, 80 - c.brightness, c.mode == 1);
    work = SketchEdge(work, c.direction, c.sensitivity, c.strength);
    // くっきり is the threshold in mode 2 and the contrast amount in modes 0 and 1.
    return c.mode == 2 ? SketchThreshold(work, c.sharpness) : SketchContrast(work, c.sharpness);
  }
  // Modes 0 .. 2 have already returned, so only 3 .. 9 pass this test.
  if (c.mode < 3 || c.mode > 9) return source;
  // Both the edge step and the blend read the unsmoothed source.
  Region work = TraceBlend(source, SketchEdge(source, c.direction, c.sensitivity, c.strength));
  // mode - 3 indexes the finish table directly, whose rows run トレース to コンテ画 as modes 3 .. 9 do.
  const edges::SketchFinish& finish = edges::FinishOf(static_cast<edges::SketchStyle>(c.mode - 3));
  // The 筆圧 or 粗さ slider (blur) drives the stroke, and the 濃度 slider (brightness) drives the tone.
  if (finish.stroke == edges::SketchFinish::kPressure) work = PressureSharpening(work, c.blur);
  else if (finish.stroke == edges::SketchFinish::kSpray) work = Spray(work, c.blur);
  if (finish.tone == edges::SketchFinish::kLevels) work = SketchLevels(work, c.brightness, finish.grey);
  else if (finish.tone == edges::SketchFinish::kTwoTone) work = SketchThreshold(work, c.brightness);
  return work;
}

}  // namespace preview
