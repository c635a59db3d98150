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
// the first in memory. The bands paint on every core (WalkStrandBands).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/engine/PixelView.h"
#include "model/image/ParallelRows.h"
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

// Walks the draws of one band from generator, calling strand(const Strand&)
// for each drawn strand.
template <class FirstDivisor, class StrandFn>
void WalkOneBand(const StrandGeometry& g, int maxLength, int bandStart, int bandEnd, crt::Generator& generator,
                 FirstDivisor&& firstDivisor, StrandFn&& strand) {
  int s = 0;
  while (s < g.along) {
    const int length = generator() % maxLength;
    if (s == 0) {
      const int second = generator() % firstDivisor(length);
      if (second < g.along) strand(Strand{0, length, second, second, bandStart, bandEnd});
    } else {
      strand(Strand{s, length, s, 0, bandStart, bandEnd});
    }
    s += length;
  }
}

// Calls strand(const Strand&) for each drawn strand, band by band, the draws
// continuing the process-wide generator's sequence; afterwards it stands
// where the walk left it. maxLength must be at least 2 and thickness at
// least 1; the callers guard both.
//
// How many draws a band takes depends on the lengths it draws, so the
// calling thread walks each band's draws alone (no strand) as it frames the
// band, noting the state the band starts at; the bands then paint on every
// core (ParallelRows.h), each replaying its draws from that state. Bands
// cover disjoint rows (columns) of the target, so strand may write any
// pixel of its band and read the source. Narrow vertical bands go to the
// threads in groups at least kGroupColumns columns wide, so that two
// threads seldom write the same cache line.
template <class FirstDivisor, class StrandFn>
void WalkStrandBands(const StrandGeometry& g, int maxLength, int thickness, Rows rows,
                     FirstDivisor&& firstDivisor, StrandFn&& strand) {
  constexpr int kGroupColumns = 32;
  const int bands = static_cast<int>((g.across + static_cast<long long>(thickness) - 1) / thickness);
  const int perGroup = g.horizontal ? 1 : std::max(1, kGroupColumns / thickness);
  const int groups = (bands + perGroup - 1) / perGroup;
  const auto bandStart = [&](int band) { return static_cast<int>(static_cast<long long>(band) * thickness); };
  const auto bandEnd = [&](int band) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(band) * thickness + thickness, g.across));
  };
  std::vector<std::uint32_t> starts(static_cast<std::size_t>(bands));
  crt::Generator counter(crt::State());
  RunFramedItems(
      0, groups,
      [&](int group) {
        const int last = std::min(bands, (group + 1) * perGroup);
        for (int band = group * perGroup; band < last; ++band) {
          const OptionalRowFrame frame(rows, thickness);
          starts[static_cast<std::size_t>(band)] = counter.State();
          WalkOneBand(g, maxLength, bandStart(band), bandEnd(band), counter, firstDivisor, [](const Strand&) {});
        }
        return true;
      },
      [&](int group, int) {
        const int last = std::min(bands, (group + 1) * perGroup);
        for (int band = group * perGroup; band < last; ++band) {
          crt::Generator generator(starts[static_cast<std::size_t>(band)]);
          WalkOneBand(g, maxLength, bandStart(band), bandEnd(band), generator, firstDivisor, strand);
        }
      });
  crt::SetState(counter.State());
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
