// Per-channel offsets of the colour corrections, shared by the image's
// operations and the dialogs' previews so the two give the same bytes: each
// channel byte plus its offset, limited to 0 .. 255 (tabulated per channel),
// the offsets of the cyan, magenta and yellow change, and a layer's mean
// colour.
#pragma once

#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

struct OffsetTable {
  BYTE value[256];
  explicit OffsetTable(int offset) {
    for (int v = 0; v < 256; ++v) value[v] = ByteRule(v + offset);
  }
};

// Adds per-channel offsets to the width pixels of one row (blue, green,
// red); in and out may be the same row.
inline void OffsetRow(const BYTE* in, BYTE* out, int width, const OffsetTable& blue,
                      const OffsetTable& green, const OffsetTable& red) {
  for (int x = 0; x < width; ++x, in += 3, out += 3) {
    out[0] = blue.value[in[0]];
    out[1] = green.value[in[1]];
    out[2] = red.value[in[2]];
  }
}

// Raising cyan lowers red by three steps and raises green and blue by one;
// magenta and yellow likewise for green and blue.
struct CmyOffsets {
  int blue;
  int green;
  int red;
  CmyOffsets(int cyan, int magenta, int yellow)
      : blue(cyan + magenta - 3 * yellow),
        green(cyan + yellow - 3 * magenta),
        red(magenta + yellow - 3 * cyan) {}
};

// The mean of each channel over a layer's width x height pixels, each sum
// divided by the pixel count in integer division. {0, 0, 0} for an empty
// picture.
struct MeanColor {
  long long blue = 0;
  long long green = 0;
  long long red = 0;
};
MeanColor LayerMeanColor(const BYTE* layer, int width, int height);
