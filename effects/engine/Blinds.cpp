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

#include "effects/engine/BandCores.h"
#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"

namespace engine {

std::vector<int> RampOffsets(int pitch, double depth, int count, RampProduct product) {
  std::vector<int> offsets(static_cast<std::size_t>(std::max(count, 0)));
  const int half = pitch / 2;
  for (int phase = 0; phase < count; ++phase) {
    // The exact product of a double and a whole number below 2^11 fits the
    // 64-bit significand of the extended type.
    const double k = product == RampProduct::Double
                         ? std::trunc(static_cast<double>(phase - half) * depth)
                         : static_cast<double>(std::trunc(static_cast<long double>(depth) * (phase - half)));
    offsets[static_cast<std::size_t>(phase)] = static_cast<int>(std::clamp(k, -255.0, 255.0));
  }
  return offsets;
}

// For the column-dependent forms the offsets of a row are a window into one
// strip of offsets, each repeated for the three channels and split into the
// amounts to add and to subtract. With s = y mod pitch (below m =
// min(pitch, height)), pixel x of row y is strip pixel x + s for the left
// diagonal and x + m - 1 - s for the right diagonal, whose phase
// (width - 1 - x) + s is then width + m - 2 - j at strip pixel j.
BlindsRows::BlindsRows(const PixelView& planes, BlindsForm form, int pitch, double depth, RampProduct product)
    : p_(planes), form_(form), pitch_(pitch), rows_(std::min(pitch, planes.height)) {
  const int width = planes.width;
  // Phases stay below width + height.
  offsets_ = RampOffsets(pitch, depth, static_cast<int>(std::min<long long>(pitch, 0LL + width + planes.height)),
                         product);
  if (form == BlindsForm::Horizontal) return;
  const long long length = width + (form == BlindsForm::Vertical ? 0 : rows_ - 1);
  up_.resize(static_cast<std::size_t>(length * 3));
  down_.resize(up_.size());
  for (long long j = 0; j < length; ++j) {
    const long long phase = form == BlindsForm::RightDiagonal ? width + rows_ - 2 - j : j;
    const SplitOffset k(offsets_[static_cast<std::size_t>(phase % pitch)]);
    for (int c = 0; c < 3; ++c) {
      up_[j * 3 + c] = k.up;
      down_[j * 3 + c] = k.down;
    }
  }
}

void BlindsRows::operator()(int y) const {
  const BYTE* in = p_.SourceRow(y);
  BYTE* out = p_.TargetRow(y);
  const long long rowBytes = static_cast<long long>(p_.width) * 3;
  if (form_ == BlindsForm::Horizontal) {
    AddOffsetClamped(in, out, offsets_[static_cast<std::size_t>((p_.height - 1 - y) % pitch_)], rowBytes);
    return;
  }
  long long start = 0;
  if (form_ == BlindsForm::LeftDiagonal) start = y % pitch_;
  if (form_ == BlindsForm::RightDiagonal) start = rows_ - 1 - y % pitch_;
  AddOffsetsClamped(in, out, up_.data() + start * 3, down_.data() + start * 3, rowBytes);
}

}  // namespace engine

namespace {

// One pass of one form from basePixels into pixels.
void BlindsPass(CQvImage& img, engine::BlindsForm form, int pitch, double depth) {
  if (img.height <= 0) return;
  const engine::BlindsRows rows(engine::LayerView(img), form, pitch, depth, engine::RampProduct::Double);
  engine::RunRows(img, rows);
}

// The two passes of a two-direction form: the first from basePixels into
// basePixels itself, the second from there into pixels. Both passes' rows
// are made before the first writes, so a shortage of memory leaves the base
// copy as it was.
void TwoBlindsPasses(CQvImage& img, int pitch, engine::BlindsForm first, double firstDepth,
                     engine::BlindsForm second, double secondDepth) {
  if (img.height <= 0) return;
  engine::PixelView firstPlanes = engine::LayerView(img);
  firstPlanes.target = img.basePixels;
  engine::PixelView secondPlanes = engine::LayerView(img);
  secondPlanes.target = img.pixels;
  const engine::BlindsRows firstRows(firstPlanes, first, pitch, firstDepth, engine::RampProduct::Double);
  const engine::BlindsRows secondRows(secondPlanes, second, pitch, secondDepth, engine::RampProduct::Double);
  engine::RunRows(img, firstRows);
  engine::RunRows(img, secondRows);
}

// A pitch below 1 has no slats (and the phase would divide by zero).
bool BeginBlinds(CQvImage& img, int pitch) { return engine::BeginEffect(img) && pitch >= 1; }

}  // namespace

using engine::BlindsForm;

void CQvImage::BlindsVertical(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, BlindsForm::Vertical, pitch, depth);
}

void CQvImage::BlindsHorizontal(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, BlindsForm::Horizontal, pitch, depth);
}

void CQvImage::BlindsLeftDiagonal(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, BlindsForm::LeftDiagonal, pitch, depth);
}

void CQvImage::BlindsRightDiagonal(int pitch, double depth) {
  if (BeginBlinds(*this, pitch)) BlindsPass(*this, BlindsForm::RightDiagonal, pitch, depth);
}

void CQvImage::BlindsCross(int pitch, double depthVertical, double depthHorizontal) {
  if (BeginBlinds(*this, pitch))
    TwoBlindsPasses(*this, pitch, BlindsForm::Vertical, depthVertical, BlindsForm::Horizontal, depthHorizontal);
}

void CQvImage::BlindsBothDiagonals(int pitch, double depthLeft, double depthRight) {
  if (BeginBlinds(*this, pitch))
    TwoBlindsPasses(*this, pitch, BlindsForm::LeftDiagonal, depthLeft, BlindsForm::RightDiagonal, depthRight);
}
