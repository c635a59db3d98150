// Previews of the metal and liquid dialogs. The metal and illustration
// previews are the operations' arithmetic on the region (the metal curve
// and the blend of effects/engine/MetalCurve.h, the grey value of
// GreyRows.h), with no edge band. The molten-metal preview blurs with the
// blur dialog's repeated 11 x 11 pyramid in place (KernelPreviews.h),
// integer sums divided by 472, over the region's interior only: its 5-pixel
// band along each edge shows white.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// Every channel through the metal curve of depth d (10 .. 70); grey first
// turns every pixel grey.
Region Metal(const Region& source, int depth, bool grey);

// passes blur passes, each pixel reading the already blurred pixels above
// and to its left; then (grey) the grey value and the curve of depth d.
Region MoltenMetal(const Region& source, int passes, int depth, bool grey);

// (weight x curve(grey) + (255 - weight) x channel) / 255 per channel.
Region Illustration(const Region& source, int weight, int depth);

}  // namespace preview
