// The two pixel planes a mosaic core works on: it reads source and writes
// target, both width x height pixels of blue, green, red bytes with row y at
// y x stride bytes from the plane's start. The engine hands a core the
// image's base and pixels layers, whose rows are stored bottom-up; a dialog
// preview hands it its screen-order region buffers (row 0 at the top), or the
// same buffers seen bottom-up (Flipped) where the core counts rows upward.
// So one core serves both, with the orientation carried by the planes.
#pragma once

#include "model/image/CQvImage.h"
#include "platform/core/Types.h"

namespace engine {

struct Planes {
  const BYTE* source = nullptr;
  BYTE* target = nullptr;
  int width = 0;
  int height = 0;
  long long stride = 0;

  const BYTE* SourceRow(int y) const { return source + y * stride; }
  BYTE* TargetRow(int y) const { return target + y * stride; }

  // The same pixels with the rows in the opposite order: row y of the result
  // is row height - 1 - y of these planes.
  Planes Flipped() const {
    const long long last = static_cast<long long>(height - 1) * stride;
    return {source + last, target + last, width, height, -stride};
  }

  // The image's base layer as source and its pixels layer as target.
  static Planes Of(const CQvImage& img) {
    return {img.basePixels, img.pixels, img.width, img.height, img.Stride()};
  }
};

}  // namespace engine
