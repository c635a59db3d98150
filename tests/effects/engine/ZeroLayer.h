// A fresh zero-filled layer of a given size: what a size-changing operation
// starts its output from.
#pragma once

#include "tests/effects/engine/EngineTestImage.h"

namespace enginetest {

inline Layer ZeroLayer(int width, int height) {
  Layer l;
  l.width = width;
  l.height = height;
  l.stride = RowStride(width);
  l.bytes.assign(l.stride * height, 0);
  return l;
}

}  // namespace enginetest
