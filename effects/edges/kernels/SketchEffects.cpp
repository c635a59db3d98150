// Outline, ink and sketch chains (SketchEffects.h). Every step is one of the
// image's operations, which step the progress bar row by row themselves,
// except the end of the trace core: its greyscale, mask and composite over
// white are one pass over the rows (the layer-by-layer steps would copy the
// picture into two fresh layers only to read each byte back once).
#include "effects/edges/kernels/SketchEffects.h"

#include <cstdint>
#include <vector>

#include "effects/edges/kernels/EdgeKernels.h"
#include "effects/engine/GreyRows.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"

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

// One row of the trace: grey holds the grey value of the edge row (all three
// bytes of each pixel), source the picture's row, and out becomes the
// composite of white and the source weighted by the inverted grey, the
// composite's own 16-bit arithmetic: (255 x grey + source x (255 - grey)) / 255.
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
__attribute__((target_clones("avx2", "default")))
void TraceRow(const BYTE* __restrict grey, const BYTE* __restrict source, BYTE* __restrict out, int count) {
  for (int i = 0; i < count; ++i) {
    const uint16_t mask = static_cast<uint16_t>(255 - grey[i]);
    const uint16_t sum = static_cast<uint16_t>(255 * (255 - mask) + source[i] * mask);
    out[i] = static_cast<BYTE>(sum / 255);
  }
}
#pragma GCC pop_options

// The trace core as the image's own steps, layer by layer: for an image
// without pixels, where the steps leave the layers as they find them.
void TraceBySteps(CQvImage& image, const SketchSettings& s) {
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
  if (!image.pixels) return TraceBySteps(image, s);
  // The base copy of the picture is what the composite lays over white; the
  // edge kernel reads it and leaves it as it is.
  image.BackupPixels();
  ApplyEdgeKernel(image, s);
  // Each row reads its own row of the edges (pixels) and of the base copy and
  // writes only its own row of pixels, so the rows run on every thread. The
  // frames are those of the greyscale pass (a row frame per row) followed by
  // those of the composite (a progress step per row), in that order.
  const int h = image.height;
  const int rowBytes = image.width * 3;
  const long long stride = image.Stride();
  std::vector<std::vector<BYTE>> greys(static_cast<std::size_t>(RowPool::Shared().Threads()));
  RunFramedItems(
      0, 2 * h,
      [h](int item) {
        if (item < h) {
          RowFrame frame;
        } else {
          StepProgress();
        }
        return true;
      },
      [&](int item, int slot) {
        if (item < h) return;
        const long long off = (item - h) * stride;
        std::vector<BYTE>& grey = greys[static_cast<std::size_t>(slot)];
        if (grey.empty()) grey.resize(static_cast<std::size_t>(rowBytes) + 1);
        engine::GreyRowBlueFirst(image.pixels + off, grey.data(), image.width);
        TraceRow(grey.data(), image.basePixels + off, image.pixels + off, rowBytes);
      });
  image.maskChanged = 1;  // the steps leave the mask marked as changed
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
