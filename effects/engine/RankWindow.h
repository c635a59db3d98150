// The rank value of each channel over a square window of basePixels, as the
// painting and retouch operations gather it: for column offsets dx (outer)
// and row offsets dy (inner) from -radius to +radius, the sample at the first
// of (x + dx, y + dy), (x - dx, y - dy), (x - dx, y + dy), (x + dx, y - dy)
// that lies inside the image. When no position lies inside (images narrower
// or lower than the window) the sample is read at (x + dx, y + dy) clamped to
// the image, so nothing outside is read and no sample depends on the pixel
// before.
//
// For an image at least 2 x radius + 1 pixels wide and high the gathered
// multiset is the product of two one-dimensional reflections through the
// centre (column x + dx, or x - dx when x + dx is outside; the same for
// rows), so a sliding histogram per row gives the same values as sorting
// every window: only the columns whose multiplicity changes from one pixel to
// the next are added or removed, and the rank is tracked from the previous
// pixel's value. Smaller images gather every window directly.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"

namespace engine {

class RankWindow {
 public:
  // rank is 0-based in ascending order, below (2 x radius + 1)^2.
  RankWindow(const CQvImage& img, int radius, int rank)
      : RankWindow(img.basePixels, img.Stride(), img.width, img.height, radius, rank) {}

  // Any block of rows: row y starts at base + y x stride (a negative stride
  // walks a top-down block from its bottom row).
  RankWindow(const BYTE* base, long long stride, int width, int height, int radius, int rank)
      : base_(base), stride_(stride), width_(width), height_(height), radius_(radius), rank_(rank),
        sliding_(width >= 2 * radius + 1 && height >= 2 * radius + 1) {
    if (sliding_) {
      mult_.assign(static_cast<std::size_t>(width_), 0);
      delta_.assign(static_cast<std::size_t>(width_), 0);
    }
  }

  // The rank values of stored row y, three bytes (blue, green, red) per pixel.
  void Row(int y, BYTE* out) {
    if (sliding_) SlidingRow(y, out);
    else DirectRow(y, out);
  }

 private:
  struct Tap {
    const BYTE* row;
    int count;
  };

  static int Reflect(int c, int d, int n) { return (c + d >= 0 && c + d < n) ? c + d : c - d; }

  // Adds column `in` and removes column `out` (either may be -1 for none),
  // each count times, with the three channels' below-counts kept in
  // registers: they are a running sum over every sample.
  void MoveColumns(int out, int in, int count) {
    int* const h0 = hist_[0];
    int* const h1 = hist_[1];
    int* const h2 = hist_[2];
    const int c0 = cur_[0], c1 = cur_[1], c2 = cur_[2];
    int b0 = below_[0], b1 = below_[1], b2 = below_[2];
    for (const Tap& tap : taps_) {
      const int k = tap.count * count;
      if (out >= 0) {
        const BYTE* p = tap.row + out * 3;
        const int v0 = p[0], v1 = p[1], v2 = p[2];
        h0[v0] -= k;
        h1[v1] -= k;
        h2[v2] -= k;
        b0 -= v0 < c0 ? k : 0;
        b1 -= v1 < c1 ? k : 0;
        b2 -= v2 < c2 ? k : 0;
      }
      if (in >= 0) {
        const BYTE* p = tap.row + in * 3;
        const int v0 = p[0], v1 = p[1], v2 = p[2];
        h0[v0] += k;
        h1[v1] += k;
        h2[v2] += k;
        b0 += v0 < c0 ? k : 0;
        b1 += v1 < c1 ? k : 0;
        b2 += v2 < c2 ? k : 0;
      }
    }
    below_[0] = b0;
    below_[1] = b1;
    below_[2] = b2;
  }

  void AddColumn(int column, int count) {
    if (count > 0) MoveColumns(-1, column, count);
    else MoveColumns(column, -1, -count);
  }

  // Moves each channel's tracked value to the rank-th smallest sample.
  void Select(BYTE* out) {
    for (int c = 0; c < 3; ++c) {
      int v = cur_[c];
      int below = below_[c];
      const int* h = hist_[c];
      while (below > rank_) below -= h[--v];
      while (below + h[v] <= rank_) below += h[v++];
      cur_[c] = v;
      below_[c] = below;
      out[c] = static_cast<BYTE>(v);
    }
  }

  void SlidingRow(int y, BYTE* out) {
    // The rows of the window with their multiplicities.
    taps_.clear();
    for (int d = -radius_; d <= radius_; ++d) {
      const BYTE* row = base_ + Reflect(y, d, height_) * stride_;
      auto same = std::find_if(taps_.begin(), taps_.end(), [row](const Tap& t) { return t.row == row; });
      if (same != taps_.end()) ++same->count;
      else taps_.push_back({row, 1});
    }
    std::memset(hist_, 0, sizeof hist_);
    for (int c = 0; c < 3; ++c) cur_[c] = below_[c] = 0;
    std::fill(mult_.begin(), mult_.end(), 0);
    for (int d = -radius_; d <= radius_; ++d) ++mult_[static_cast<std::size_t>(Reflect(0, d, width_))];
    for (int column = 0; column < width_; ++column)
      if (mult_[static_cast<std::size_t>(column)]) AddColumn(column, mult_[static_cast<std::size_t>(column)]);
    Select(out);
    for (int x = 1; x < width_; ++x) {
      if (x - 1 - radius_ >= 0 && x + radius_ < width_) {
        // Plain window on both pixels: one column leaves, one enters.
        MoveColumns(x - 1 - radius_, x + radius_, 1);
      } else {
        for (int d = -radius_; d <= radius_; ++d) {
          --delta_[static_cast<std::size_t>(Reflect(x - 1, d, width_))];
          ++delta_[static_cast<std::size_t>(Reflect(x, d, width_))];
        }
        for (int d = -radius_; d <= radius_; ++d)
          for (int c : {Reflect(x - 1, d, width_), Reflect(x, d, width_)}) {
            int& k = delta_[static_cast<std::size_t>(c)];
            if (k) {
              AddColumn(c, k);
              k = 0;
            }
          }
      }
      Select(out + x * 3);
    }
  }

  // Sample of offset (dx, dy) for pixel (x, y) by the four candidates, then
  // clamped.
  const BYTE* Sample(int x, int y, int dx, int dy) const {
    const auto in = [this](int cx, int cy) { return cx >= 0 && cx < width_ && cy >= 0 && cy < height_; };
    int sx, sy;
    if (in(x + dx, y + dy)) sx = x + dx, sy = y + dy;
    else if (in(x - dx, y - dy)) sx = x - dx, sy = y - dy;
    else if (in(x - dx, y + dy)) sx = x - dx, sy = y + dy;
    else if (in(x + dx, y - dy)) sx = x + dx, sy = y - dy;
    else {
      sx = std::clamp(x + dx, 0, width_ - 1);
      sy = std::clamp(y + dy, 0, height_ - 1);
    }
    return base_ + sy * stride_ + sx * 3;
  }

  void DirectRow(int y, BYTE* out) {
    for (int x = 0; x < width_; ++x) {
      std::memset(hist_, 0, sizeof hist_);
      for (int dx = -radius_; dx <= radius_; ++dx)
        for (int dy = -radius_; dy <= radius_; ++dy) {
          const BYTE* p = Sample(x, y, dx, dy);
          for (int c = 0; c < 3; ++c) ++hist_[c][p[c]];
        }
      for (int c = 0; c < 3; ++c) {
        int v = 0, below = 0;
        while (below + hist_[c][v] <= rank_) below += hist_[c][v++];
        out[x * 3 + c] = static_cast<BYTE>(v);
      }
    }
  }

  const BYTE* base_;
  long long stride_;
  int width_;
  int height_;
  int radius_;
  int rank_;
  bool sliding_;
  std::vector<Tap> taps_;
  std::vector<int> mult_;
  std::vector<int> delta_;
  int hist_[3][256];
  int cur_[3];
  int below_[3];
};

}  // namespace engine
