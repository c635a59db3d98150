// Outline, ink and sketch chains (SketchEffects.h). Every step is one of the
// image's operations, which step the progress bar row by row themselves.
#include "effects/edges/kernels/SketchEffects.h"

#include "effects/edges/kernels/EdgeKernels.h"

namespace edges {

namespace {

using kernels::RowOrder;

constexpr SketchFinish kFinishes[] = {
    {SketchFinish::kNoStroke, SketchFinish::kNoTone, false},  // トレース
    {SketchFinish::kPressure, SketchFinish::kLevels, false},  // 色鉛筆
    {SketchFinish::kPressure, SketchFinish::kLevels, true},   // 鉛筆
    {SketchFinish::kPressure, SketchFinish::kTwoTone, false}, // ペン
    {SketchFinish::kSpray, SketchFinish::kLevels, false},     // パステル画
    {SketchFinish::kSpray, SketchFinish::kLevels, true},      // 木炭画
    {SketchFinish::kSpray, SketchFinish::kTwoTone, false},    // コンテ画
};

}  // namespace

void DrawOutline(CQvImage& image, int direction, int level, int strength) {
  const kernels::Kernel k = kernels::BuildOutlineKernel(direction, level, strength, RowOrder::kStored);
  if (!k.Empty()) image.Convolve(k.Data(), k.size, k.divisor);
}

void ApplyEdgeKernel(CQvImage& image, const SketchSettings& s) {
  const kernels::Kernel k = kernels::BuildOutlineKernel(s.direction, s.sensitivity, s.strength, RowOrder::kStored);
  if (!k.Empty()) image.ConvolveInverted(k.Data(), k.size, k.divisor);
}

void ApplySmoothingPasses(CQvImage& image, const SketchSettings& s) {
  if (s.blur < 1 || s.blur > 5) return;
  const kernels::Kernel k = kernels::SmoothingKernel();
  for (int pass = 0; pass < s.blur; ++pass) image.ConvolveOver(k.Data(), k.size, k.divisor);
}

void RunInk(CQvImage& image, InkStyle style, const SketchSettings& s) {
  image.SnapshotOver();
  ApplySmoothingPasses(image, s);
  image.OverToBase();
  image.FreeOver();
  const int tone = 80 - s.brightness;
  if (style == InkStyle::Colour) image.MetalColor(tone);
  else image.MetalGray(tone);
  image.BackupPixels();
  ApplyEdgeKernel(image, s);
  image.BackupPixels();
  if (style == InkStyle::Black) {
    image.TwoTone(s.sharpness);
  } else {
    image.MapLevels(0.0f, 255.0f, static_cast<float>(s.sharpness), static_cast<float>(255 - s.sharpness), 0);
  }
  image.FreeBase();
}

const SketchFinish& FinishOf(SketchStyle style) { return kFinishes[static_cast<int>(style)]; }

void TraceCore(CQvImage& image, const SketchSettings& s) {
  image.SnapshotOver();
  image.BackupPixels();
  ApplyEdgeKernel(image, s);
  image.BackupPixels();
  image.ToGrayscale();
  image.PixelsToMask();
  image.InvertMask();
  image.FillBase(255, 255, 255);
  image.Compose();
  image.FreeBase();
  image.FreeOver();
  image.FreeMask();
}

void RunSketch(CQvImage& image, SketchStyle style, const SketchSettings& s) {
  TraceCore(image, s);
  const SketchFinish& finish = FinishOf(style);
  if (finish.stroke == SketchFinish::kNoStroke && finish.tone == SketchFinish::kNoTone && !finish.grey) return;
  if (finish.stroke == SketchFinish::kPressure) {
    image.BackupPixels();
    const kernels::Kernel k = kernels::PressureKernel(s.blur);
    if (!k.Empty()) image.Convolve(k.Data(), k.size, k.divisor);
  } else if (finish.stroke == SketchFinish::kSpray) {
    image.BackupPixels();
    image.Spray(s.blur);
  }
  if (finish.tone == SketchFinish::kLevels) {
    image.BackupPixels();
    image.MapLevels(0.0f, 255.0f, static_cast<float>(s.brightness), 255.0f, 0);
  } else if (finish.tone == SketchFinish::kTwoTone) {
    image.BackupPixels();
    image.TwoTone(s.brightness);
  }
  if (finish.grey) {
    image.BackupPixels();
    image.ToGrayscale();
  }
  image.FreeBase();
}

}  // namespace edges
