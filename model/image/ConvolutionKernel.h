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
// weight; the eight border blocks follow in a fixed order, the two bands
// between the border columns a row at a time from their mirrored rows, the
// strips beside the interior and the corners pixel by pixel.
// Source and target may be the same layer: then each pixel is stored as soon
// as it is computed and later pixels read the new values, which is why the
// order of the blocks and of the pixels inside them is part of the result.
// In the interior block of such a pass a byte reads the new bytes of the rows
// before it and the new bytes to its left in its own row, and the old bytes
// of the rows after it, its own old byte and the old bytes to its right; the
// border columns of every row are still old, as the borders come last. So a
// block of an interior row can be computed as soon as the row before has
// finished up to the block's end plus the kernel's reach, which lets the rows
// of an in-place pass run side by side (Convolution.cpp).
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "model/image/Wavefront.h"
#include "platform/core/Types.h"

// The whole-row loops, in Convolution.cpp, where each is built for the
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
// sums[j] += weights[t] * center[offsets[t] + j] for t < taps, j < count,
// where the weights' magnitudes add up to at most 128, so that every partial
// sum of the group fits 16 bits.
void AccumulateGroup(int* sums, const BYTE* center, const long long* offsets, const short* weights, int taps,
                     int count);
}  // namespace convolution_rows

struct ConvolutionStoreClamped;

// Truncating division by a fixed divisor as a multiplication and a shift,
// for dividends of magnitude below 2^31. For 0 <= n < 2^31 and a divisor d
// with 2^(l-1) < d <= 2^l, the multiplier m = ceil(2^(31+l) / d) meets
// 2^(31+l) <= m d < 2^(31+l) + 2^l, which makes floor(m n / 2^(31+l)) equal
// floor(n / d) (Granlund and Montgomery, "Division by invariant integers
// using multiplication", 1994, theorem 4.2); m <= 2^32, so m n fits 64 bits.
// The signs are applied afterwards, as the quotient truncates toward zero.
class TruncatingDivider {
 public:
  explicit TruncatingDivider(int divisor) : negative_(divisor < 0) {
    const unsigned long long d = Magnitude(divisor);
    int l = 0;
    while ((1ULL << l) < d) ++l;
    shift_ = 31 + l;
    magic_ = ((1ULL << shift_) + d - 1) / d;
  }
  int operator()(int n) const {
    const int q = static_cast<int>((Magnitude(n) * magic_) >> shift_);
    return (n < 0) != negative_ ? -q : q;
  }
  unsigned long long Magic() const { return magic_; }
  int Shift() const { return shift_; }
  // The same for a dividend and a divisor known not to be negative.
  int NonNegative(int n) const {
    return static_cast<int>((static_cast<unsigned long long>(static_cast<unsigned>(n)) * magic_) >> shift_);
  }

 private:
  static unsigned long long Magnitude(int v) {
    return v < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(v))
                 : static_cast<unsigned long long>(v);
  }
  unsigned long long magic_ = 1ULL << 31;
  int shift_ = 31;
  bool negative_ = false;
};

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
    long long weightTotal = 0;
    // Non-zero weights of the interior as byte offsets from the pixel; zero
    // weights add nothing to an integer sum, so they are left out.
    for (int ky = -half_; ky <= half_; ++ky)
      for (int kx = -half_; kx <= half_; ++kx) {
        const short w = Weight(kx, ky);
        if (w == 0) continue;
        if (ky != 0) otherRowTaps_.push_back({ky * stride_ + kx * 3LL, w});
        else if (kx < 0) leftTaps_.push_back({kx * 3LL, w});
        else ownAndRightTaps_.push_back({kx * 3LL, w});
        borderTaps_.push_back({kx, ky, w});
        weightTotal += w < 0 ? -w : w;
        if (w < 0) nonNegative_ = false;
      }
    // Every sum stays below 2^31 in magnitude when the weights' magnitudes
    // times 255 do; then the divider is exact.
    exactDivider_ = weightTotal * 255 < (1LL << 31);
    if (divisor_ < 0) nonNegative_ = false;
    withinBytes_ = exactDivider_ && nonNegative_ && weightTotal <= divisor_;
    // What a row sums whole: out of place every weight, in place all but
    // the left neighbours in the row itself.
    for (const auto* taps : {&otherRowTaps_, &ownAndRightTaps_, &leftTaps_})
      for (const Tap& t : *taps) {
        allTaps_.Add(t);
        if (taps != &leftTaps_) inPlaceTaps_.Add(t);
      }
    sums_.resize(kChunk);
    // The border passes' scratch is had here, before any byte is written,
    // so that a shortage of memory never leaves a layer half convolved.
    const std::size_t side = static_cast<std::size_t>(size_);
    const int strip =
        std::max(colBands_[kLow].end - colBands_[kLow].begin, colBands_[kHigh].end - colBands_[kHigh].begin);
    borderRowAt_.resize(side);
    borderColumnAt_.resize(side);
    stripOffsets_.resize(static_cast<std::size_t>(std::max(strip, 0)) * borderTaps_.size());
    bandOwnRow_.resize(side);
    bandWhole_.reserve(borderTaps_.size() + side);
    bandLeft_.reserve(side);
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
  // Bytes in one row of the interior block, and how many bytes to the right
  // of its own a byte of the interior reads.
  int InteriorBytes() const {
    const ConvolutionBand& cols = colBands_[kInterior];
    return cols.empty() ? 0 : (cols.end - cols.begin) * 3;
  }
  int Reach() const { return half_ * 3; }
  const ConvolutionBand& RowBand(int i) const { return rowBands_[i]; }
  const ConvolutionBand& ColumnBand(int i) const { return colBands_[i]; }
  int Divisor() const { return divisor_; }
  short Weight(int kx, int ky) const { return weights_[(ky + half_) * size_ + (kx + half_)]; }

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
      allTaps_.Accumulate(sums, center, n);
      DivideSums(sums, n);
      BYTE* out = dst_ + first + c;
      if constexpr (std::is_same_v<Store, ConvolutionStoreClamped>)
        convolution_rows::Clamp(sums, out, n);
      else
        for (int j = 0; j < n; ++j) out[j] = store(sums[j], center[j]);
    }
  }

  // One row of the interior block when source and target are the same layer.
  template <class Store>
  void InteriorRowInPlace(int y, Store store) {
    InteriorBlockInPlace(y, 0, InteriorBytes(), store);
  }

  // Bytes begin .. end - 1 (counted from the interior's first byte) of one
  // row of the interior block, source and target the same layer. What the
  // bytes read before any of them changes, the other rows and their own and
  // right neighbours in the row, is summed whole, weight after weight; then
  // the bytes are finished from left to right, each adding its left
  // neighbours, which are new by then. The farthest left neighbour is added
  // first, so the nearest, written just before, is the last step before the
  // division.
  template <class Store>
  void InteriorBlockInPlace(int y, int begin, int end, Store store) {
    const ConvolutionBand& cols = colBands_[kInterior];
    if (cols.empty()) return;
    BYTE* const first = dst_ + y * stride_ + cols.begin * 3;
    int* sums = sums_.data();
    for (int c = begin; c < end; c += kChunk) {
      const int n = std::min(kChunk, end - c);
      BYTE* row = first + c;
      std::fill(sums, sums + n, 0);
      inPlaceTaps_.Accumulate(sums, row, n);
      switch (leftTaps_.size()) {
        case 0: FinishRow<0>(sums, row, n, store); break;
        case 1: FinishRow<1>(sums, row, n, store); break;
        case 2: FinishRow<2>(sums, row, n, store); break;
        case 3: FinishRow<3>(sums, row, n, store); break;
        case 4: FinishRow<4>(sums, row, n, store); break;
        case 5: FinishRow<5>(sums, row, n, store); break;
        default: FinishRowAnyTaps(sums, row, n, store); break;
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
    // Each pixel reads the layer as it is when the pixel comes, through the
    // mirrored rows of its row and the mirrored columns of its column.
    std::vector<long long>& rowAt = borderRowAt_;
    std::vector<long long>& columnAt = borderColumnAt_;
    for (const auto& block : kOrder) {
      const ConvolutionBand& rows = rowBands_[block[0]];
      const ConvolutionBand& cols = colBands_[block[1]];
      if (block[1] == kInterior) {
        for (int y = rows.begin; y < rows.end; ++y) BandRow(y, store);
        continue;
      }
      if (block[0] == kInterior) {
        StripRows(rows, cols, store);
        continue;
      }
      for (int y = rows.begin; y < rows.end; ++y) {
        for (int ky = -half_; ky <= half_; ++ky) rowAt[ky + half_] = Reflect(y + ky, height_) * stride_;
        for (int x = cols.begin; x < cols.end; ++x) {
          for (int kx = -half_; kx <= half_; ++kx) columnAt[kx + half_] = Reflect(x + kx, width_) * 3LL;
          int sums[3] = {0, 0, 0};
          for (const BorderTap& t : borderTaps_) {
            const BYTE* p = src_ + rowAt[t.ky + half_] + columnAt[t.kx + half_];
            sums[0] += t.weight * p[0];
            sums[1] += t.weight * p[1];
            sums[2] += t.weight * p[2];
          }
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
  }

 private:
  static constexpr int kChunk = 2048;

  // The left or right strip beside the interior rows, whose rows need no
  // mirroring: each column's taps, mirrored columns included, become byte
  // offsets from the pixel once, and every pixel of the column sums through
  // them in the strip's order.
  template <class Store>
  void StripRows(const ConvolutionBand& rows, const ConvolutionBand& cols, Store store) {
    if (rows.empty() || cols.empty()) return;
    const std::size_t taps = borderTaps_.size();
    std::vector<long long>& offsets = stripOffsets_;  // (cols.end - cols.begin) x taps of it
    for (int x = cols.begin; x < cols.end; ++x)
      for (std::size_t t = 0; t < taps; ++t) {
        const BorderTap& tap = borderTaps_[t];
        offsets[static_cast<std::size_t>(x - cols.begin) * taps + t] =
            tap.ky * stride_ + (Reflect(x + tap.kx, width_) - x) * 3LL;
      }
    for (int y = rows.begin; y < rows.end; ++y)
      for (int x = cols.begin; x < cols.end; ++x) {
        const long long at = y * stride_ + x * 3LL;
        const BYTE* pixel = src_ + at;
        const long long* offset = offsets.data() + static_cast<std::size_t>(x - cols.begin) * taps;
        int sums[3] = {0, 0, 0};
        for (std::size_t t = 0; t < taps; ++t) {
          const BYTE* p = pixel + offset[t];
          const int w = borderTaps_[t].weight;
          sums[0] += w * p[0];
          sums[1] += w * p[1];
          sums[2] += w * p[2];
        }
        const BYTE b = store(sums[0] / divisor_, pixel[0]);
        const BYTE g = store(sums[1] / divisor_, pixel[1]);
        const BYTE r = store(sums[2] / divisor_, pixel[2]);
        BYTE* out = dst_ + at;
        out[0] = b;
        out[1] = g;
        out[2] = r;
      }
  }

  // One row of the bottom or top band between the border columns, whose
  // columns need no mirroring: the row is summed a chunk at a time, each
  // kernel row from its mirrored row. In place, the kernel rows that mirror
  // onto the row itself read its new bytes to the left and its old bytes
  // from the pixel's own on, like the row of an in-place interior block.
  template <class Store>
  void BandRow(int y, Store store) {
    const ConvolutionBand& cols = colBands_[kInterior];
    if (cols.empty()) return;
    const bool inPlace = src_ == dst_;
    std::vector<int>& ownRow = bandOwnRow_;  // by kx + half
    std::fill(ownRow.begin(), ownRow.end(), 0);
    std::vector<Tap>& whole = bandWhole_;
    std::vector<Tap>& left = bandLeft_;
    whole.clear();
    left.clear();
    for (const BorderTap& t : borderTaps_) {
      const int r = Reflect(y + t.ky, height_);
      if (inPlace && r == y)
        ownRow[static_cast<std::size_t>(t.kx + half_)] += t.weight;
      else
        whole.push_back({(r - y) * stride_ + t.kx * 3LL, t.weight});
    }
    for (int kx = -half_; kx <= half_; ++kx) {
      const int w = ownRow[static_cast<std::size_t>(kx + half_)];
      if (w != 0) (kx < 0 ? left : whole).push_back({kx * 3LL, w});
    }
    const long long first = y * stride_ + cols.begin * 3;
    const int count = InteriorBytes();
    int* sums = sums_.data();
    for (int c = 0; c < count; c += kChunk) {
      const int n = std::min(kChunk, count - c);
      const BYTE* in = src_ + first + c;
      BYTE* out = dst_ + first + c;
      std::fill(sums, sums + n, 0);
      for (const Tap& t : whole) AccumulateRow(sums, in + t.offset, t.weight, n);
      for (int j = 0; j < n; ++j) {
        int sum = sums[j];
        for (const Tap& t : left) sum += t.weight * out[j + t.offset];
        out[j] = store(sum / divisor_, in[j]);
      }
    }
  }

  struct Tap {
    long long offset;  // bytes from the pixel's own byte
    int weight;
  };
  struct BorderTap {
    int kx, ky, weight;
  };
  // Taps summed whole, in groups whose weights' magnitudes add up to at
  // most 128, so that 128 x 255, the largest partial sum, fits 16 bits;
  // a weight too large for any group is summed on its own in 32 bits.
  class GroupedTaps {
   public:
    void Add(const Tap& t) {
      const int magnitude = t.weight < 0 ? -t.weight : t.weight;
      if (magnitude > kGroupWeight) {
        wide_.push_back(t);
        return;
      }
      if (groups_.empty() || groups_.back().weight + magnitude > kGroupWeight)
        groups_.push_back({static_cast<int>(offsets_.size()), 0, 0});
      offsets_.push_back(t.offset);
      weights_.push_back(static_cast<short>(t.weight));
      ++groups_.back().taps;
      groups_.back().weight += magnitude;
    }
    // sums[j] += the taps' weighted bytes around center[j], for j < count.
    void Accumulate(int* sums, const BYTE* center, int count) const {
      for (const Group& g : groups_)
        convolution_rows::AccumulateGroup(sums, center, offsets_.data() + g.first, weights_.data() + g.first,
                                          g.taps, count);
      for (const Tap& t : wide_) AccumulateRow(sums, center + t.offset, t.weight, count);
    }

   private:
    static constexpr int kGroupWeight = 128;
    struct Group {
      int first, taps, weight;  // taps first .. first + taps - 1
    };
    std::vector<Group> groups_;
    std::vector<long long> offsets_;
    std::vector<short> weights_;
    std::vector<Tap> wide_;
  };

  // The left-to-right step of an in-place row with K left neighbours. When
  // the nearest is the pixel just before, its three bytes, written in the
  // last three steps, are carried in registers rather than read back.
  template <int K, class Store>
  void FinishRow(int* sums, BYTE* row, int n, Store store) const {
    long long offset[K > 0 ? K : 1];
    int weight[K > 0 ? K : 1];
    for (int i = 0; i < K; ++i) {
      offset[i] = leftTaps_[static_cast<std::size_t>(i)].offset;
      weight[i] = leftTaps_[static_cast<std::size_t>(i)].weight;
    }
    if (!exactDivider_) {
      for (int j = 0; j < n; ++j) {
        int s = sums[j];
        for (int i = 0; i < K; ++i) s += weight[i] * row[j + offset[i]];
        row[j] = store(s / divisor_, row[j]);
      }
      return;
    }
    if constexpr (K == 0 && std::is_same_v<Store, ConvolutionStoreClamped>) {
      // Without left neighbours the bytes are independent: divided and
      // limited a whole chunk at a time, as out of place.
      DivideSums(sums, n);
      convolution_rows::Clamp(sums, row, n);
      return;
    }
    const TruncatingDivider divide(divisor_);
    if constexpr (K > 0) {
      if (offset[K - 1] == -3) {
        if constexpr (std::is_same_v<Store, ConvolutionStoreClamped>)
          if (withinBytes_) {
            FinishRowWithinBytes<K>(sums, row, n, offset, weight, divide);
            return;
          }
        if (nonNegative_)
          FinishRowNear<K>(sums, row, n, store, offset, weight, [&](int v) { return divide.NonNegative(v); });
        else
          FinishRowNear<K>(sums, row, n, store, offset, weight, divide);
        return;
      }
    }
    for (int j = 0; j < n; ++j) {
      int s = sums[j];
#pragma GCC unroll 8
      for (int i = 0; i < K; ++i) s += weight[i] * row[j + offset[i]];
      row[j] = store(divide(s), row[j]);
    }
  }
  // The same when no sum is negative and none exceeds 255 times the divisor,
  // so every quotient is a byte as it stands. The division's multiplication
  // is spread over the sum: (a + w p) m = a m + (w m) p exactly, as every
  // term is positive and the whole stays below 2^63, which leaves the new
  // left neighbour p only one multiplication, an addition and a shift from
  // the next byte.
  template <int K>
  static void FinishRowWithinBytes(const int* sums, BYTE* row, int n, const long long* offset, const int* weight,
                                   const TruncatingDivider& divide) {
    const unsigned long long magic = divide.Magic();
    const int shift = divide.Shift();
    const unsigned long long nearest = static_cast<unsigned long long>(weight[K - 1]) * magic;
    unsigned long long before3 = row[-3], before2 = row[-2], before1 = row[-1];
    for (int j = 0; j < n; ++j) {
      int s = sums[j];
#pragma GCC unroll 8
      for (int i = 0; i < K - 1; ++i) s += weight[i] * row[j + offset[i]];
      const unsigned long long v =
          (static_cast<unsigned long long>(static_cast<unsigned>(s)) * magic + nearest * before3) >> shift;
      row[j] = static_cast<BYTE>(v);
      before3 = before2;
      before2 = before1;
      before1 = v;
    }
  }
  template <int K, class Store, class Divide>
  static void FinishRowNear(const int* sums, BYTE* row, int n, Store store, const long long* offset,
                            const int* weight, Divide divide) {
    BYTE before3 = row[-3], before2 = row[-2], before1 = row[-1];
    for (int j = 0; j < n; ++j) {
      int s = sums[j];
#pragma GCC unroll 8
      for (int i = 0; i < K - 1; ++i) s += weight[i] * row[j + offset[i]];
      s += weight[K - 1] * before3;
      const BYTE v = store(divide(s), row[j]);
      row[j] = v;
      before3 = before2;
      before2 = before1;
      before1 = v;
    }
  }
  template <class Store>
  void FinishRowAnyTaps(const int* sums, BYTE* row, int n, Store store) const {
    for (int j = 0; j < n; ++j) {
      int s = sums[j];
      for (const Tap& t : leftTaps_) s += t.weight * row[j + t.offset];
      row[j] = store(s / divisor_, row[j]);
    }
  }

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
  std::vector<Tap> otherRowTaps_;
  std::vector<Tap> leftTaps_;          // own row, to the left, farthest first
  std::vector<Tap> ownAndRightTaps_;   // own row, the byte itself and to its right
  std::vector<BorderTap> borderTaps_;  // every non-zero weight, in kernel order
  bool exactDivider_ = false;
  bool nonNegative_ = true;  // no negative weight, a positive divisor: no negative sum
  bool withinBytes_ = false; // and the weights add up to at most the divisor: no sum above 255 d
  GroupedTaps allTaps_;      // what an out-of-place row sums whole
  GroupedTaps inPlaceTaps_;  // what an in-place row sums whole
  std::vector<int> sums_;
  // Scratch of the border passes (Borders, StripRows, BandRow), sized or
  // reserved in full by the constructor.
  std::vector<long long> borderRowAt_, borderColumnAt_, stripOffsets_;
  std::vector<int> bandOwnRow_;
  std::vector<Tap> bandWhole_, bandLeft_;
};

// The interior rows of an in-place pass on every thread of the row pool, each
// thread with its own copy of the convolver, frame(y) on the calling thread
// before row y (Wavefront.h); returns the first row whose frame answered
// false, or the end of the interior. The rows run as a wavefront: a block of
// a row starts once the row before has finished the bytes up to the block's
// end plus the kernel's reach. By then that row has read for the last time
// the old bytes the block overwrites and has written every new byte the
// block reads, and the rows before it have got further still; the rows after
// wait for this one in turn, so they read its new bytes, and it reads their
// old ones, as in the serial pass. Which thread computes a block does not
// matter: each thread sums into its own copy's buffer.
template <class Store, class Frame>
int InteriorInPlaceOnPool(const KernelConvolver& convolver, Store store, Frame&& frame) {
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const int threads = RowPool::Shared().Threads();
  std::vector<KernelConvolver> copies(static_cast<std::size_t>(threads), convolver);
  const int length = convolver.InteriorBytes();
  const int reach = convolver.Reach();
  // Enough blocks for every thread to run a row a few blocks behind the row
  // before it, each long enough for the whole-block sums to pay.
  const int wanted = length / (4 * threads);
  const int block = std::clamp(wanted - wanted % 64, 256, 4096);
  return RunFramedWavefront(rows.begin, rows.end, length, block, reach, frame,
                            [&](int y, int begin, int end, int slot) {
                              copies[static_cast<std::size_t>(slot)].InteriorBlockInPlace(y, begin, end, store);
                            });
}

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
