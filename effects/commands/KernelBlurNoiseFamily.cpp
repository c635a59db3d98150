// Kernel, blur, noise and neighbourhood commands: blur, sharpen, the custom
// kernel, strong and flowing blur, the shakes, added and removed noise and
// the brightness maximum and minimum. The convolution kernels come from the
// builders the dialog previews use (effects/engine/EffectKernels.h), in the
// stored row order the image's convolution reads.
#include "effects/commands/EffectCommand.h"
#include "effects/engine/EffectKernels.h"

namespace effects {

namespace {

void Convolve(CQvImage& img, const kernels::Kernel& k) {
  if (!k.Empty()) img.Convolve(k.Data(), k.size, k.divisor);
}

}  // namespace

EffectCommandList KernelBlurNoiseFamily() {
  return {
      // Composition mode's disc blur of the base layer as it stands.
      EffectRow(32774, "OnDiscBlur", "")
          .LayerTool(kNeedsBase, LayerRepaint::AllViews)
          .Engine([](CQvImage& img) { Convolve(img, kernels::Disc9()); }),
      EffectRow(32844, "OnRemoveNoise", "ノイズを除去").Engine([](CQvImage& img) { img.RemoveNoise(); }),
  };
}

}  // namespace effects
