// Previews of the colour adjustment dialog's corrections on a region in
// screen order. The colour balance, the cyan/magenta/yellow change, the
// average colour and the gamma run the image operations' own offsets and
// byte maps. The hue/saturation/luminance rule has arithmetic of its own: a
// luminance and colour-difference model in double precision with pi taken
// as 3.141592654, each rebuilt channel limited to 0 .. 255 and truncated.
#pragma once

#include "effects/previews/PreviewRegion.h"
#include "model/image/ColorOffsets.h"

namespace preview {

// Each channel plus its offset.
Region ColorBalance(const Region& source, int red, int green, int blue);
// The cyan, magenta and yellow positions as channel offsets (CmyOffsets).
Region CmyAdjust(const Region& source, int cyan, int magenta, int yellow);
// Hue turned by hue degrees, colour strength raised by saturation (at most
// 255, at least 0), luminance raised by luminance (limited to 0 .. 255).
Region HueSaturationLuminance(const Region& source, int hue, int saturation, int luminance);
// Each channel moved by (target - the mean of that channel).
Region AverageColor(const Region& source, const MeanColor& mean, int red, int green, int blue);
// Gamma of position x 0.1 per channel (positions 5 .. 50).
Region Gamma(const Region& source, int red, int green, int blue);

}  // namespace preview
