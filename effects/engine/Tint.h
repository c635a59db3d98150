// The tint toward a colour (CQvImage::TintToward) as a map of rows, for the
// whole picture and for the photo mosaic's tiles, which the tile stage tints
// straight into the picture.
//
// Each byte v of a channel becomes trunc(0.01 x (s x (v + d) + (100 - s) x
// v)) limited to 0 .. 255, where d is the channel's target less its mean
// (the 64-bit sum over the picture divided by the pixels, rounded down).
// For strengths s of 0 .. 100 the sum is 100 v + s d, so the byte is v +
// floor(s d / 100), limited: one shift per channel, added with saturation
// 16 bytes at a time. Other strengths go through one table per channel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/engine/EngineMath.h"
#include "platform/core/Types.h"

namespace engine {

// 64-bit sums of the first, second and third byte of every pixel.
struct ChannelSums {
  std::int64_t first = 0, second = 0, third = 0;
};

// Adds one row of width pixels to the sums.
void AddRowSums(const BYTE* row, int width, ChannelSums& sums);

class TintMap {
 public:
  // The tint of a picture of `pixels` pixels (at least 1) whose sums are
  // `sums`, toward target (0x00BBGGRR) by strength percent.
  TintMap(const ChannelSums& sums, std::int64_t pixels, COLORREF target, int strength);

  // Tints one row of width pixels; in and out are the same row or rows
  // that do not overlap.
  void Row(const BYTE* in, BYTE* out, int width) const;

 private:
  std::array<int, 3> shift_{};  // of the first, second and third byte
  // The shift split into what is added and what is taken away, for a block
  // of 16 bytes starting at each of the three channels (16 = 1 mod 3).
  alignas(16) BYTE up_[3][16];
  alignas(16) BYTE down_[3][16];
  std::shared_ptr<const std::array<ByteTable, 3>> tables_;  // only for strengths outside 0 .. 100
};

}  // namespace engine
