// Convolve and ConvolveOver: a square integer kernel over every pixel, each
// channel on its own, edges mirrored (model/image/ConvolutionKernel.h).
// Convolve reads basePixels and writes pixels; ConvolveOver rewrites
// overPixels in place, so later pixels see the values computed before them.
// Progress: one row frame per interior row; the border blocks run without.
#include "model/image/CQvImage.h"
#include "model/image/ConvolutionKernel.h"
#include "model/image/RowFrame.h"

void CQvImage::Convolve(const short* kernel, int size, int divisor) {
  EnsurePixels();
  if (!basePixels || !kernel || size < 1) return;
  KernelConvolver convolver(basePixels, pixels, width, height, Stride(), kernel, size, divisor);
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const ConvolutionStoreClamped store;
  for (int y = rows.begin; y < rows.end; ++y) {
    RowFrame frame;
    convolver.InteriorRow(y, store);
  }
  convolver.Borders(store);
}

void CQvImage::ConvolveOver(const short* kernel, int size, int divisor) {
  if (!overPixels || !kernel || size < 1) return;
  KernelConvolver convolver(overPixels, overPixels, width, height, Stride(), kernel, size, divisor);
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const ConvolutionStoreClamped store;
  for (int y = rows.begin; y < rows.end; ++y) {
    RowFrame frame;
    convolver.InteriorRowInPlace(y, store);
  }
  convolver.Borders(store);
}
