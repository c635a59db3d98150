// Colour-correction commands: hue and saturation, colour balance, histogram
// stretch, gamma, inversion, greyscale, contrast, brightness, posterization
// and two-tone on the whole image, and the two hidden commands that colour
// the over layer in composition mode. Progress range 2 x height throughout.
#include "effects/commands/EffectCommand.h"

namespace effects {

EffectCommandList ColorCorrectionFamily() {
  return {
      EffectRow(32832, "OnInvert", "反転").Engine([](CQvImage& img) { img.Invert(); }),
      EffectRow(32833, "OnGrayscale", "グレースケール").Engine([](CQvImage& img) { img.ToGrayscale(); }),
  };
}

}  // namespace effects
