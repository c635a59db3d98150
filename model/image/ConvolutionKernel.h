// Square integer kernels over one layer, each channel on its own.
//
// A kernel of size x size signed weights is read element after element, rows
// of the kernel outer: element (ky + E) * size + (kx + E) weighs the pixel kx
// columns to the right and ky stored rows further on (E = (size - 1) / 2).
// Stored rows run bottom-up, so on screen the kernel is applied upside down.
// An even size is read as the next smaller odd size. Sums are 32-bit integers
// (11 x 11 weights of 16 bits over bytes cannot overflow them), divided by the
// divisor with truncation toward zero; divisor 0 is taken as 1.
//
// Coordinates outside the layer are mirrored about the edge pixel, which is
// not repeated (-1 reads 1, n reads n - 2); on layers smaller than the kernel
// the mirrored coordinate is then clamped into the layer.
//
// The layer is split into three row bands and three column bands (the E rows
// or columns at each edge and the interior between them). The interior block
// needs no mirroring and is computed a row at a time by summing whole rows per
// weight; the eight border blocks are computed pixel by pixel in a fixed order.
// Source and target may be the same layer: then each pixel is stored as soon
// as it is computed and later pixels read the new values, which is why the
// order of the blocks and of the pixels inside them is part of the result.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/core/Types.h"

// The three whole-row loops, in Convolution.cpp, where each is built for the
// vector units the processor has and the best version is chosen at load.
// Only that file sees the versions: here they are plain functions, so no
// other object file carries a chooser that refers to versions it cannot
// reach (which fails to link when that file's chooser is the one kept).
namespace convolution_rows {
// sums[j] += weight * src[j] for j < count.
void Accumulate(int* sums, const BYTE* src, int weight, int count);
// sums[j] /= divisor (truncating) for j < count.
void Divide(int* sums, int count, int divisor);
// out[j] = sums[j] limited to 0..255 for j < count.
void Clamp(const int* sums, BYTE* out, int count);
}  // namespace convolution_rows

struct ConvolutionStoreClamped;

struct ConvolutionBand {
  int begin = 0;
  int end = 0;  // exclusive
  bool empty() const { return end <= begin; }
};

class KernelConvolver {
 public:
  // Band indices: 0 the low edge (bottom rows, left columns), 1 the interior,
  // 2 the high edge.
  enum { kLow = 0, kInterior = 1, kHigh = 2 };

  KernelConvolver(const BYTE* source, BYTE* target, int width, int height, long long stride,
                  const short* kernel, int size, int divisor)
      : src_(source), dst_(target), width_(width), height_(height), stride_(stride) {
    size_ = size % 2 == 0 ? size - 1 : size;
    if (size_ < 1) size_ = 1;
    half_ = (size_ - 1) / 2;
    divisor_ = divisor == 0 ? 1 : divisor;
    weights_.assign(kernel, kernel + static_cast<long long>(size_) * size_);
    rowBands_ = Bands(height_, half_);
    colBands_ = Bands(width_, half_);
    // Non-zero weights of the interior as byte offsets from the pixel; zero
    // weights add nothing to an integer sum, so they are left out.
    for (int ky = -half_; ky <= half_; ++ky)
      for (int kx = -half_; kx <= half_; ++kx) {
        const short w = Weight(kx, ky);
        if (w == 0) continue;
        if (ky == 0) sameRowTaps_.push_back({kx * 3LL, w});
        else otherRowTaps_.push_back({ky * stride_ + kx * 3LL, w});
      }
    sums_.resize(kChunk);
  }

  // Mirror index i into 0..n-1 (see the header comment).
  static int Reflect(int i, int n) {
    if (i < 0) i = -i;
    else if (i > n - 1) i = 2 * (n - 1) - i;
    if (i < 0) return 0;
    if (i > n - 1) return n - 1;
    return i;
  }

  // The three bands of one axis of n pixels for half-width e. When n < 2e the
  // edge bands are cut so that they never overlap and never leave 0..n-1.
  static std::vector<ConvolutionBand> Bands(int n, int e) {
    n = std::max(n, 0);
    const int lowEnd = std::min(e, n);
    const int highBegin = std::max(n - e, lowEnd);
    return {{0, lowEnd}, {e, std::max(e, n - e)}, {highBegin, n}};
  }

  int Half() const { return half_; }
  const ConvolutionBand& RowBand(int i) const { return rowBands_[i]; }
  const ConvolutionBand& ColumnBand(int i) const { return colBands_[i]; }
  int Divisor() const { return divisor_; }
  short Weight(int kx, int ky) const { return weights_[(ky + half_) * size_ + (kx + half_)]; }

  // Sums of the three channels at (x, y) with mirrored coordinates, read from
  // the source as it is now.
  void PixelSums(int x, int y, int sums[3]) const {
    sums[0] = sums[1] = sums[2] = 0;
    const short* w = weights_.data();
    for (int ky = -half_; ky <= half_; ++ky) {
      const BYTE* row = src_ + Reflect(y + ky, height_) * stride_;
      for (int kx = -half_; kx <= half_; ++kx, ++w) {
        const BYTE* p = row + Reflect(x + kx, width_) * 3;
        sums[0] += *w * p[0];
        sums[1] += *w * p[1];
        sums[2] += *w * p[2];
      }
    }
  }

  // One row of the interior block, source and target different layers.
  // store(quotient, own source byte) gives the byte to write. The row is
  // summed a chunk at a time, weight after weight, so the sums stay in cache.
  template <class Store>
  void InteriorRow(int y, Store store) {
    const ConvolutionBand& cols = colBands_[kInterior];
    if (cols.empty()) return;
    const long long first = y * stride_ + cols.begin * 3;
    const int count = (cols.end - cols.begin) * 3;
    int* sums = sums_.data();
    for (int c = 0; c < count; c += kChunk) {
      const int n = std::min(kChunk, count - c);
      const BYTE* center = src_ + first + c;
      std::fill(sums, sums + n, 0);
      for (const Tap& t : otherRowTaps_) AccumulateRow(sums, center + t.offset, t.weight, n);
      for (const Tap& t : sameRowTaps_) AccumulateRow(sums, center + t.offset, t.weight, n);
      DivideSums(sums, n);
      BYTE* out = dst_ + first + c;
      if constexpr (std::is_same_v<Store, ConvolutionStoreClamped>)
        convolution_rows::Clamp(sums, out, n);
      else
        for (int j = 0; j < n; ++j) out[j] = store(sums[j], center[j]);
    }
  }

  // One row of the interior block when source and target are the same layer:
  // the rows above and below are summed whole, the row itself byte by byte
  // from left to right so that each byte sees the new bytes to its left.
  template <class Store>
  void InteriorRowInPlace(int y, Store store) {
    const ConvolutionBand& cols = colBands_[kInterior];
    if (cols.empty()) return;
    const long long first = y * stride_ + cols.begin * 3;
    const int count = (cols.end - cols.begin) * 3;
    int* sums = sums_.data();
    const int d = divisor_;
    for (int c = 0; c < count; c += kChunk) {
      const int n = std::min(kChunk, count - c);
      BYTE* row = dst_ + first + c;
      std::fill(sums, sums + n, 0);
      for (const Tap& t : otherRowTaps_) AccumulateRow(sums, row + t.offset, t.weight, n);
      for (int j = 0; j < n; ++j) {
        int s = sums[j];
        for (const Tap& t : sameRowTaps_) s += t.weight * row[j + t.offset];
        row[j] = store(s / d, row[j]);
      }
    }
  }

  // The eight border blocks, in the order in which an in-place pass must
  // visit them; each block row by row upwards, each row left to right.
  template <class Store>
  void Borders(Store store) {
    static constexpr int kOrder[8][2] = {{kHigh, kHigh},     {kInterior, kHigh}, {kHigh, kInterior},
                                         {kLow, kLow},       {kInterior, kLow},  {kLow, kInterior},
                                         {kLow, kHigh},      {kHigh, kLow}};
    for (const auto& block : kOrder) {
      const ConvolutionBand& rows = rowBands_[block[0]];
      const ConvolutionBand& cols = colBands_[block[1]];
      for (int y = rows.begin; y < rows.end; ++y)
        for (int x = cols.begin; x < cols.end; ++x) {
          int sums[3];
          PixelSums(x, y, sums);
          const BYTE* own = src_ + y * stride_ + x * 3;
          const BYTE b = store(sums[0] / divisor_, own[0]);
          const BYTE g = store(sums[1] / divisor_, own[1]);
          const BYTE r = store(sums[2] / divisor_, own[2]);
          BYTE* out = dst_ + y * stride_ + x * 3;
          out[0] = b;
          out[1] = g;
          out[2] = r;
        }
    }
  }

 private:
  static constexpr int kChunk = 2048;

  struct Tap {
    long long offset;  // bytes from the pixel's own byte
    int weight;
  };

  static void AccumulateRow(int* sums, const BYTE* src, int weight, int count) {
    convolution_rows::Accumulate(sums, src, weight, count);
  }
  void DivideSums(int* sums, int count) const {
    if (divisor_ != 1) convolution_rows::Divide(sums, count, divisor_);
  }

  const BYTE* src_;
  BYTE* dst_;
  int width_;
  int height_;
  long long stride_;
  int size_ = 1;
  int half_ = 0;
  int divisor_ = 1;
  std::vector<short> weights_;
  std::vector<ConvolutionBand> rowBands_;
  std::vector<ConvolutionBand> colBands_;
  std::vector<Tap> sameRowTaps_;
  std::vector<Tap> otherRowTaps_;
  std::vector<int> sums_;
};

// The plain quotient, limited to 0..255.
struct ConvolutionStoreClamped {
  BYTE operator()(int quotient, BYTE) const {
    return quotient > 255 ? 255 : quotient < 0 ? 0 : static_cast<BYTE>(quotient);
  }
};

// 255 minus the quotient, limited to 0..255: a flat area under a kernel
// whose weights sum to 0 becomes white.
struct ConvolutionStoreInverted {
  BYTE operator()(int quotient, BYTE) const {
    const int r = 255 - quotient;
    return r > 255 ? 255 : r < 0 ? 0 : static_cast<BYTE>(r);
  }
};
