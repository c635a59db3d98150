// The band-and-strand walk of the pile and random-line effects. The picture
// is cut into bands `thickness` rows (or columns) thick, from row 0 (or
// column 0) up; each band into strands of random length running along it,
// from its first pixel on. Per strand one draw gives the length
// (rand() % maxLength); the band's first strand draws a second number,
// rand() % firstDivisor(length), which is where its colour is taken and, for
// the piles, where its ramp starts. A first strand whose second number lies
// beyond the band is not drawn. A strand of length 0 writes nothing and the
// walk draws again at the same place. Framed bands step the progress by
// `thickness` each. Positions are those of a PixelView: row (column) 0 is
// the first in memory.
#pragma once

#include <algorithm>

#include "effects/engine/PixelView.h"
#include "platform/core/Random.h"

namespace engine {

// How positions along and across a band map to layer bytes.
struct StrandGeometry {
  bool horizontal;  // strands run along rows, bands are rows
  int along;        // the width for horizontal strands, else the height
  int across;
  long long alongStep;   // bytes from one position along a strand to the next
  long long acrossStep;  // bytes from one row (column) of a band to the next

  StrandGeometry(const PixelView& v, bool isHorizontal)
      : horizontal(isHorizontal),
        along(isHorizontal ? v.width : v.height),
        across(isHorizontal ? v.height : v.width),
        alongStep(isHorizontal ? 3 : v.stride),
        acrossStep(isHorizontal ? v.stride : 3) {}

  long long Offset(int a, int b) const { return a * alongStep + b * acrossStep; }
};

struct Strand {
  int start;      // first position along the band
  int length;     // may reach past the band's end
  int source;     // position along the band's first row whose pixel colours it
  int rampStart;  // ramp offset of its first pixel: the second number, or 0
  int bandStart;  // first row (column) of the band
  int bandEnd;    // one past its last row (column) inside the picture
};

// Calls strand(const Strand&) for each drawn strand, band by band. maxLength
// must be at least 2 and thickness at least 1; the callers guard both.
template <class FirstDivisor, class StrandFn>
void WalkStrandBands(const StrandGeometry& g, int maxLength, int thickness, Rows rows,
                     FirstDivisor&& firstDivisor, StrandFn&& strand) {
  for (long long b0 = 0; b0 < g.across; b0 += thickness) {
    const OptionalRowFrame frame(rows, thickness);
    const int bandStart = static_cast<int>(b0);
    const int bandEnd = static_cast<int>(std::min<long long>(b0 + thickness, g.across));
    int s = 0;
    while (s < g.along) {
      const int length = crt::rand() % maxLength;
      if (s == 0) {
        const int second = crt::rand() % firstDivisor(length);
        if (second < g.along) strand(Strand{0, length, second, second, bandStart, bandEnd});
      } else {
        strand(Strand{s, length, s, 0, bandStart, bandEnd});
      }
      s += length;
    }
  }
}

// Calls pixel(a, b) for every pixel of the strand inside the picture, in the
// order that walks memory forwards: along the rows.
template <class PixelFn>
void ForStrandPixels(const StrandGeometry& g, const Strand& st, PixelFn&& pixel) {
  const int end = static_cast<int>(std::min<long long>(static_cast<long long>(st.start) + st.length, g.along));
  if (g.horizontal) {
    for (int b = st.bandStart; b < st.bandEnd; ++b)
      for (int a = st.start; a < end; ++a) pixel(a, b);
  } else {
    for (int a = st.start; a < end; ++a)
      for (int b = st.bandStart; b < st.bandEnd; ++b) pixel(a, b);
  }
}

}  // namespace engine
