// Convolve and ConvolveOver: a square integer kernel over every pixel, each
// channel on its own, edges mirrored (model/image/ConvolutionKernel.h).
// Convolve reads basePixels and writes pixels; ConvolveOver rewrites
// overPixels in place, so later pixels see the values computed before them.
// Progress: one row frame per interior row; the border blocks run without.
#include "model/image/CQvImage.h"
#include "model/image/ConvolutionKernel.h"
#include "model/image/RowFrame.h"

// The row loops are vectorised whatever the build's optimisation level, and
// built twice, for AVX2 and for the baseline, the better one chosen at load.
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")

namespace convolution_rows {

__attribute__((target_clones("avx2", "default")))
void Accumulate(int* __restrict sums, const BYTE* __restrict src, int weight, int count) {
  for (int j = 0; j < count; ++j) sums[j] += weight * src[j];
}

// The quotient of two 32-bit integers computed in double precision and
// truncated is exact: the rounding error stays far below 1 / |divisor|, the
// least distance from a non-integral quotient to the next integer. Unlike
// integer division it runs on the vector units.
__attribute__((target_clones("avx2", "default")))
void Divide(int* __restrict sums, int count, int divisor) {
  const double d = divisor;
  for (int j = 0; j < count; ++j) sums[j] = static_cast<int>(static_cast<double>(sums[j]) / d);
}

__attribute__((target_clones("avx2", "default")))
void Clamp(const int* __restrict sums, BYTE* __restrict out, int count) {
  for (int j = 0; j < count; ++j) {
    const int v = sums[j];
    out[j] = static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v);
  }
}

}  // namespace convolution_rows

#pragma GCC pop_options

namespace {

// The interior rows with the row frame, then the border blocks without it.
void RunConvolution(KernelConvolver& convolver, bool inPlace) {
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const ConvolutionStoreClamped store;
  for (int y = rows.begin; y < rows.end; ++y) {
    RowFrame frame;
    if (inPlace) convolver.InteriorRowInPlace(y, store);
    else convolver.InteriorRow(y, store);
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
