// The histogram dialog's level stretch and the bars of its plot.
//
// The stretch maps a channel value c to 255 / (hi - lo) x (c - lo) in
// extended precision (64-bit significand): the quotient is rounded first,
// then multiplied. In the all-channel mode the red and green results are
// rounded to single precision, the blue one is not. The result is limited
// to 0 .. 255 and truncated. With lo = hi the map is a threshold (above lo
// 255, else 0), computed without an infinite or undefined quotient.
#pragma once

#include "effects/previews/PreviewRegion.h"

namespace preview {

// Which channels the stretch maps: the index of the selected channel
// button, -1 when none is selected.
enum HistogramChannel { kChannelNone = -1, kChannelRgb = 0, kChannelRed = 1, kChannelGreen = 2, kChannelBlue = 3 };

Region StretchLevels(const Region& source, int lo, int hi, int channel);

// The plot's scale: the largest red + green + blue count over the bins 1 to
// 254, as a float.
float HistogramTop(const int red[256], const int green[256], const int blue[256]);

// The top row of a bar of count n in a plot of client height plotHeight:
// trunc((plotHeight - 2) - n / top x (plotHeight - 2)) in single precision,
// 0 when that is negative, and 0 (a full-height bar) when top is 0.
int HistogramBarTop(long long n, float top, int plotHeight);

}  // namespace preview
