// Convolve and ConvolveOver: a square integer kernel over every pixel, each
// channel on its own, edges mirrored (model/image/ConvolutionKernel.h).
// Convolve reads basePixels and writes pixels; ConvolveOver rewrites
// overPixels in place, so later pixels see the values computed before them.
// Both run their interior rows on every core. Progress: one row frame per
// interior row; the border blocks run without.
#include "model/image/CQvImage.h"
#include <vector>

#include "model/image/ConvolutionKernel.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"

// The row loops are vectorised whatever the build's optimisation level, and
// built twice, for AVX2 and for the baseline, the better one chosen at load.
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")

namespace {

__attribute__((target_clones("avx2", "default")))
void AccumulateLoop(int* __restrict sums, const BYTE* __restrict src, int weight, int count) {
  for (int j = 0; j < count; ++j) sums[j] += weight * src[j];
}

// The quotient of two 32-bit integers computed in double precision and
// truncated is exact: the rounding error stays far below 1 / |divisor|, the
// least distance from a non-integral quotient to the next integer. Unlike
// integer division it runs on the vector units.
__attribute__((target_clones("avx2", "default")))
void DivideLoop(int* __restrict sums, int count, int divisor) {
  const double d = divisor;
  for (int j = 0; j < count; ++j) sums[j] = static_cast<int>(static_cast<double>(sums[j]) / d);
}

__attribute__((target_clones("avx2", "default")))
void ClampLoop(const int* __restrict sums, BYTE* __restrict out, int count) {
  for (int j = 0; j < count; ++j) {
    const int v = sums[j];
    out[j] = static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v);
  }
}

}  // namespace

namespace convolution_rows {

void Accumulate(int* sums, const BYTE* src, int weight, int count) { AccumulateLoop(sums, src, weight, count); }
void Divide(int* sums, int count, int divisor) { DivideLoop(sums, count, divisor); }
void Clamp(const int* sums, BYTE* out, int count) { ClampLoop(sums, out, count); }

}  // namespace convolution_rows

#pragma GCC pop_options

namespace {

// The interior rows with the row frame, then the border blocks without it.
// Rows read from another layer than they write run on every core, each
// thread with its own copy of the convolver; in place they run as a
// wavefront (InteriorInPlaceOnPool).
void RunConvolution(KernelConvolver& convolver, bool inPlace) {
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const ConvolutionStoreClamped store;
  const auto frame = [](int) {
    RowFrame frame;
    return true;
  };
  if (inPlace) {
    InteriorInPlaceOnPool(convolver, store, frame);
  } else {
    std::vector<KernelConvolver> copies(static_cast<std::size_t>(RowPool::Shared().Threads()), convolver);
    RunFramedItems(rows.begin, rows.end, frame,
                   [&](int y, int slot) { copies[static_cast<std::size_t>(slot)].InteriorRow(y, store); });
  }
  convolver.Borders(store);
}

}  // namespace

void CQvImage::Convolve(const short* kernel, int size, int divisor) {
  EnsurePixels();
  if (!basePixels || !kernel || size < 1) return;
  KernelConvolver convolver(basePixels, pixels, width, height, Stride(), kernel, size, divisor);
  RunConvolution(convolver, false);
}

void CQvImage::ConvolveOver(const short* kernel, int size, int divisor) {
  if (!overPixels || !kernel || size < 1) return;
  KernelConvolver convolver(overPixels, overPixels, width, height, Stride(), kernel, size, divisor);
  RunConvolution(convolver, true);
}
