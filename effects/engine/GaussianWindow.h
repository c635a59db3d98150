// The Gaussian window of the retouch and cut-region blurs: reach
// E = 3 x sigma truncated, weights exp(-j^2 / (2 sigma^2)) for j = -E .. E.
// A sample outside the line is left out and the weights that remain are
// divided out, so a window at an edge is one-sided and still normalised.
// Every position's sums start from 0 and add the taps in order j = -E .. E;
// the kernels keep that order per position and only run many positions side
// by side (vector lanes across a row, or across a block of columns).
#pragma once

#include <algorithm>
#include <vector>

#include "model/image/RowFrame.h"
#include "platform/core/Types.h"

namespace engine {

class GaussianWindow {
 public:
  explicit GaussianWindow(double sigma);

  int Reach() const { return reach_; }
  double Weight(int j) const { return weights_[static_cast<std::size_t>(j + reach_)]; }
  // Sum of the weights of the taps of position p that lie in 0 .. n - 1,
  // added from j = -E upward.
  double WeightSum(int p, int n) const;

  // Quotients S / N of positions first .. end - 1 of a row of n pixels
  // (three bytes each): out gets three doubles per position.
  void RowQuotients(const BYTE* row, int n, int first, int end, double* out);

  // Quotients down the columns c0 .. c1 - 1 of a layer of rows of n pixels,
  // for the rows r0 .. r1 - 1, upward: store(y, quotients) gets three
  // doubles per column of the block for each row.
  template <class Store>
  void ColumnQuotients(const BYTE* layer, long long stride, int rows, int c0, int c1, int r0, int r1,
                       Store&& store) {
    if (c0 >= c1 || r0 >= r1) return;
    const int lo = std::max(0, r0 - reach_), hi = std::min(rows, r1 + reach_);
    const std::size_t lane = static_cast<std::size_t>(c1 - c0) * 3;
    block_.resize(static_cast<std::size_t>(hi - lo) * lane);
    for (int y = lo; y < hi; ++y)
      ToDoubles(layer + y * stride + c0 * 3, lane, block_.data() + (y - lo) * lane);
    acc_.resize(lane);
    for (int y = r0; y < r1; ++y) {
      std::fill(acc_.begin(), acc_.end(), 0.0);
      const int j0 = std::max(-reach_, -y), j1 = std::min(reach_, rows - 1 - y);
      for (int j = j0; j <= j1; ++j)
        AddScaled(acc_.data(), block_.data() + (y + j - lo) * lane, Weight(j), lane);
      const double n = (j0 == -reach_ && j1 == reach_) ? full_ : WeightSum(y, rows);
      for (double& v : acc_) v /= n;
      store(y, static_cast<const double*>(acc_.data()));
    }
  }

  // acc[i] = acc[i] + w x src[i], each product and sum rounded on its own.
  static void AddScaled(double* acc, const double* src, double w, std::size_t count);
  static void ToDoubles(const BYTE* in, std::size_t count, double* out);

 private:
  int reach_;
  std::vector<double> weights_;
  double full_;  // all 2E + 1 weights, added in order
  std::vector<double> line_;
  std::vector<double> block_;
  std::vector<double> acc_;
};

// The cancellable column pass: columns c0 .. c1 - 1 of the rows r0 .. r1 - 1,
// one cancellable frame per column, left to right. Columns run in blocks; a
// block first runs the frames of its columns and then computes those that
// passed, so a cancel leaves exactly the columns before it done. store(y,
// x0, x1, quotients) gets the quotients of columns x0 .. x1 - 1 of row y.
template <class Store>
bool CancellableColumnPass(GaussianWindow& window, const BYTE* layer, long long stride, int rows,
                           int c0, int c1, int r0, int r1, Store&& store) {
  constexpr int kBlock = 64;
  for (int x0 = c0; x0 < c1; x0 += kBlock) {
    const int end = std::min(c1, x0 + kBlock);
    int x1 = x0;
    while (x1 < end && ContinueRow()) ++x1;
    window.ColumnQuotients(layer, stride, rows, x0, x1, r0, r1,
                           [&](int y, const double* q) { store(y, x0, x1, q); });
    if (x1 < end) return false;
  }
  return true;
}

}  // namespace engine
