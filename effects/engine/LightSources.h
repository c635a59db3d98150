// The light-source rule over a pair of pixel blocks: the CQvImage operations
// run it on their layers, the light-source dialog on its scaled picture with
// the rows counted up from the bottom, as the operations count theirs.
#pragma once

#include "effects/engine/PixelView.h"

namespace engine {

// Sphere: distance sqrt(dx^2 + dy^2); cross laser: sqrt|dx^2 - dy^2|.
enum class LightShape { Sphere, CrossLaser };

// Every target pixel: the light's colour closer than size, a blend fading
// to the source picture closer than spread, else a copy of the source.
void AddLight(const PixelView& v, LightShape shape, int centerX, int centerY, int spread, int size, BYTE red,
              BYTE green, BYTE blue, Rows rows);

}  // namespace engine
