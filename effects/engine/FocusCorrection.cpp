// Focus correction (an unsharp mask) and the inverted convolution. Both form
// the mirrored-edge kernel sum of the shared convolver (interior block first,
// row by row, then the eight border blocks) and store something other than
// the plain quotient q = sum / divisor (integer, truncating):
//   CorrectFocus:     (1 + amount) x own - amount x q, in double precision,
//                     truncated and limited to 0..255; cancellable per
//                     interior row, no progress;
//   ConvolveInverted: 255 - q limited to 0..255; one progress step per
//                     interior row.
// Images smaller than the kernel are read with the convolver's clamped
// mirror, so no coordinate leaves the layer. Interior rows run on every core.
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/FocusStore.h"
#include "model/image/CQvImage.h"
#include "model/image/ConvolutionKernel.h"

namespace {

KernelConvolver MakeConvolver(CQvImage& img, const short* kernel, int size, int divisor) {
  return KernelConvolver(img.basePixels, img.pixels, img.width, img.height, img.Stride(), kernel,
                         size, divisor);
}

}  // namespace

BOOL CQvImage::CorrectFocus(const short* kernel, int size, int divisor, float amount) {
  if (!engine::BeginEffect(*this)) return TRUE;
  KernelConvolver convolver = MakeConvolver(*this, kernel, size, divisor);
  const engine::FocusStore store(amount);
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  std::vector<KernelConvolver> copies(static_cast<std::size_t>(engine::Slots()), convolver);
  if (!engine::RunCancellableRowsInParallel(rows.begin, rows.end, [&](int y, int slot) {
        copies[static_cast<std::size_t>(slot)].InteriorRow(y, store);
      }))
    return FALSE;
  convolver.Borders(store);
  return TRUE;
}

void CQvImage::ConvolveInverted(const short* kernel, int size, int divisor) {
  if (!engine::BeginEffect(*this)) return;
  KernelConvolver convolver = MakeConvolver(*this, kernel, size, divisor);
  const ConvolutionStoreInverted store;
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  std::vector<KernelConvolver> copies(static_cast<std::size_t>(engine::Slots()), convolver);
  RunFramedItems(rows.begin, rows.end, [](int) {
    RowFrame frame;
    return true;
  }, [&](int y, int slot) { copies[static_cast<std::size_t>(slot)].InteriorRow(y, store); });
  convolver.Borders(store);
}
