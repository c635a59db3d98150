// The light-diffusion rule over a pair of pixel blocks, shared by the four
// CQvImage operations (their layers, rows counting up, angles counter-
// clockwise) and the light dialogs' previews (their screen-order region with
// the angles negated, so each line leans on screen as the operation's does).
// Rows are visited in memory order and the line's row offsets count in that
// order too, so which way is up is decided by the blocks passed.
#pragma once

#include <functional>
#include <span>

#include "effects/engine/PixelView.h"

namespace engine {

// How a glow value is truncated. The operations compute it in double; the
// previews in extended precision (a 64-bit significand), which can give the
// next lower or higher level where the value sits on an integer.
enum class GlowPrecision { Double, Extended };

// Every pixel of v's source with a channel at or above threshold spreads its
// colour over the offsets of the open disc of the radius (disc) or over the
// lines of the angles in radians; a target byte of v's target takes the glow
// value where it is greater (it holds the picture at the start, as a copy of
// the source does). beforeRow, when given, runs before each row of sources.
void DiffuseLight(const PixelView& v, int radius, BYTE threshold, std::span<const double> angles, bool disc,
                  GlowPrecision precision, Rows rows, const std::function<void()>& beforeRow = {});

}  // namespace engine
