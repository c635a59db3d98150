// Pieces shared by the sprays and the sand paintings: the spray draw
// d = (rand() % s) - s / 2 (so -s/2 .. s-1-s/2), the mirrored candidates of
// a displacement, byte-triple writes and the row walk, all over a PixelView.
// Every pixel of a spray makes the same number of draws, so each row starts
// at a state known in advance and the rows run on every core, each with a
// generator of its own (Random.h).
#pragma once

#include <cstdint>

#include "effects/engine/PixelView.h"
#include "model/image/ParallelRows.h"
#include "platform/core/Random.h"

namespace engine {

// The spray draw of one spread: (rand() % s) - s / 2. A spread below 1
// would divide by zero; it is raised to 1, which moves nothing.
class SprayDraw {
 public:
  explicit SprayDraw(int spread) : spread_(spread < 1 ? 1 : spread), half_(spread_ / 2) {}
  int operator()(crt::Generator& generator) const { return generator() % spread_ - half_; }

 private:
  int spread_;
  int half_;
};

// The source pixel at the first of (x+dx, y+dy), (x+dx, y-dy), (x-dx, y+dy),
// (x-dx, y-dy) that lies inside the view, or nullptr when none does.
inline const BYTE* MirroredCandidate(const PixelView& v, int x, int y, int dx, int dy) {
  // A negative coordinate wraps to a large unsigned value, so one comparison
  // tests both ends of the range.
  const unsigned w = static_cast<unsigned>(v.width);
  const unsigned h = static_cast<unsigned>(v.height);
  const bool xPlus = static_cast<unsigned>(x + dx) < w;
  const bool xMinus = static_cast<unsigned>(x - dx) < w;
  const bool yPlus = static_cast<unsigned>(y + dy) < h;
  const bool yMinus = static_cast<unsigned>(y - dy) < h;
  int cx, cy;
  if (xPlus && yPlus) {
    cx = x + dx, cy = y + dy;
  } else if (xPlus && yMinus) {
    cx = x + dx, cy = y - dy;
  } else if (xMinus && yPlus) {
    cx = x - dx, cy = y + dy;
  } else if (xMinus && yMinus) {
    cx = x - dx, cy = y - dy;
  } else {
    return nullptr;
  }
  return v.SourceAt(cx, cy);
}

inline void CopyBgr(BYTE* out, const BYTE* src) {
  out[0] = src[0];
  out[1] = src[1];
  out[2] = src[2];
}

// Copies into out the first mirrored candidate that lies inside; with none
// inside, out keeps its value.
inline void CopyCandidate(const PixelView& v, int x, int y, int dx, int dy, BYTE* out) {
  if (const BYTE* src = MirroredCandidate(v, x, y, dx, dy)) CopyBgr(out, src);
}

inline void SetBgr(BYTE* out, BYTE blue, BYTE green, BYTE red) {
  out[0] = blue;
  out[1] = green;
  out[2] = red;
}

// Runs pixel(x, y, out, generator) over every pixel of the view, which makes
// exactly drawsPerPixel draws from generator: the draws of the sequence
// seeded with 0, pixel by pixel in memory order, as if one pass drew them
// all. Framed rows step the progress once each, in row order. The rows run
// on every core (ParallelRows.h), so pixel may write only its own out and
// read only the source and out; the view's source and target never share
// bytes. Afterwards the process-wide generator stands where the serial pass
// leaves it.
template <class PixelFn>
void SprayRows(const PixelView& v, Rows rows, int drawsPerPixel, PixelFn&& pixel) {
  const std::uint64_t rowDraws = static_cast<std::uint64_t>(v.width) * static_cast<std::uint64_t>(drawsPerPixel);
  const int done = RunFramedItems(
      0, v.height,
      [rows](int) {
        const OptionalRowFrame frame(rows);
        return true;
      },
      [&](int y, int) {
        crt::Generator generator(crt::Advance(0, rowDraws * static_cast<std::uint64_t>(y)));
        BYTE* out = v.TargetRow(y);
        for (int x = 0; x < v.width; ++x, out += 3) pixel(x, y, out, generator);
      });
  crt::SetState(crt::Advance(0, rowDraws * static_cast<std::uint64_t>(done)));
}

}  // namespace engine
