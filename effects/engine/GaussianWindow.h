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

#include "model/image/ParallelRows.h"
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
// one cancellable frame per column, left to right. Columns run in blocks of
// 64 on every core (ParallelRows.h), each thread with its own copy of the
// window; a block's frames run before it is computed, and a block computes
// only the columns whose frames passed, so a cancel leaves exactly the
// columns before it done. store(y, x0, x1, quotients) gets the quotients of
// columns x0 .. x1 - 1 of row y.
template <class Store>
bool CancellableColumnPass(GaussianWindow& window, const BYTE* layer, long long stride, int rows,
                           int c0, int c1, int r0, int r1, Store&& store) {
  constexpr int kBlock = 64;
  std::vector<GaussianWindow> windows(static_cast<std::size_t>(RowPool::Shared().Threads()), window);
  const int blocks = c1 > c0 ? (c1 - c0 + kBlock - 1) / kBlock : 0;
  std::vector<int> passed(static_cast<std::size_t>(blocks));
  bool stopped = false;
  RunFramedItems(0, blocks, [&](int b) {
    if (stopped) return false;
    const int x0 = c0 + b * kBlock, end = std::min(c1, x0 + kBlock);
    int x1 = x0;
    while (x1 < end && PumpAndTestProcessing()) ++x1;
    passed[static_cast<std::size_t>(b)] = x1;
    stopped = x1 < end;
    return x1 > x0;
  }, [&](int b, int slot) {
    const int x0 = c0 + b * kBlock, x1 = passed[static_cast<std::size_t>(b)];
    windows[static_cast<std::size_t>(slot)].ColumnQuotients(
        layer, stride, rows, x0, x1, r0, r1, [&](int y, const double* q) { store(y, x0, x1, q); });
  });
  if (!stopped) return true;
  ReportCancelled();
  return false;
}

}  // namespace engine
