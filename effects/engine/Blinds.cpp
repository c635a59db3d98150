// Blinds: a brightness ramp that repeats every pitch pixels, added to all
// three channels. Per pixel the form gives a phase (vertical x, horizontal
// the row counted from the top, left diagonal x + y, right diagonal
// (W - 1 - x) + y, y being the stored row); the offset is
// trunc((phase mod pitch - pitch / 2) x depth) in double, added in integers
// and limited to 0 .. 255. The two-direction forms write their first pass
// back into basePixels and read it in the second. One step per row per pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"

namespace {

enum class Form { Vertical, Horizontal, LeftDiagonal, RightDiagonal };

// The offsets of the phases 0 .. count - 1 (count at most pitch: the phase
// is taken mod pitch; a pitch beyond the phases of the picture needs fewer).
std::vector<int> PhaseOffsets(int pitch, double depth, int count) {
  std::vector<int> offsets(static_cast<std::size_t>(count));
  const int half = pitch / 2;
  for (int phase = 0; phase < count; ++phase) {
    // Beyond +-255 an offset moves every byte to the same limit as +-255.
    const double k = std::trunc(static_cast<double>(phase - half) * depth);
    offsets[phase] = static_cast<int>(std::clamp(k, -255.0, 255.0));
  }
  return offsets;
}

// One pass of one form from basePixels into target (pixels, or basePixels
// itself for the first pass of the two-direction forms).
void BlindsPass(CQvImage& img, BYTE* target, Form form, int pitch, double depth) {
  if (img.height <= 0) return;
  const int width = img.width;
  // Phases stay below width + height.
  const std::vector<int> offsets =
      PhaseOffsets(pitch, depth, static_cast<int>(std::min<long long>(pitch, 0LL + width + img.height)));
  const long long rowBytes = static_cast<long long>(width) * 3;

  // For the column-dependent forms the offsets of a row are a window into
  // one strip of offsets, each repeated for the three channels and split
  // into the amounts to add and to subtract. With s = y mod pitch (below
  // m = min(pitch, height)), pixel x of row y is strip pixel x + s for the
  // left diagonal and x + m - 1 - s for the right diagonal, whose phase
  // (width - 1 - x) + s is then width + m - 2 - j at strip pixel j.
  const long long rows = std::min(pitch, img.height);
  const long long length = width + (form == Form::Vertical ? 0 : rows - 1);
  std::vector<BYTE> up, down;
  if (form != Form::Horizontal) {
    up.resize(static_cast<std::size_t>(length * 3));
    down.resize(up.size());
    for (long long j = 0; j < length; ++j) {
      const long long phase = form == Form::RightDiagonal ? width + rows - 2 - j : j;
      const engine::SplitOffset k(offsets[static_cast<std::size_t>(phase % pitch)]);
      for (int c = 0; c < 3; ++c) {
        up[j * 3 + c] = k.up;
        down[j * 3 + c] = k.down;
      }
    }
  }

  engine::RunRows(img, [&](int y) {
    const BYTE* in = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(target, img, y);
    if (form == Form::Horizontal) {
      const int k = offsets[static_cast<std::size_t>((img.height - 1 - y) % pitch)];
      engine::AddOffsetClamped(in, out, k, rowBytes);
      return;
    }
    long long start = 0;
    if (form == Form::LeftDiagonal) start = y % pitch;
    if (form == Form::RightDiagonal) start = rows - 1 - y % pitch;
    engine::AddOffsetsClamped(in, out, up.data() + start * 3, down.data() + start * 3, rowBytes);
  });
}

// A pitch below 1 has no slats (and the phase would divide by zero).
bool BeginBlinds(CQvImage& img, int pitch) { return engine::BeginEffect(img) && pitch >= 1; }

}  // namespace

void CQvImage::BlindsVertical(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, pixels, Form::Vertical, pitch, depth);
}

void CQvImage::BlindsHorizontal(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, pixels, Form::Horizontal, pitch, depth);
}

void CQvImage::BlindsLeftDiagonal(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, pixels, Form::LeftDiagonal, pitch, depth);
}

void CQvImage::BlindsRightDiagonal(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, pixels, Form::RightDiagonal, pitch, depth);
}

void CQvImage::BlindsCross(int pitch, double depthVertical, double depthHorizontal) {
  if (!BeginBlinds(*this, pitch)) return;
  BlindsPass(*this, basePixels, Form::Vertical, pitch, depthVertical);
  BlindsPass(*this, pixels, Form::Horizontal, pitch, depthHorizontal);
}

void CQvImage::BlindsBothDiagonals(int pitch, double depthLeft, double depthRight) {
  if (!BeginBlinds(*this, pitch)) return;
  BlindsPass(*this, basePixels, Form::LeftDiagonal, pitch, depthLeft);
  BlindsPass(*this, pixels, Form::RightDiagonal, pitch, depthRight);
}
