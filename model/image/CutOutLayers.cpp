// The cut-out split and the crop of the cropped saves. The region is the cut
// polygon scan-converted in (column, stored row) coordinates; the box is its
// bounding rectangle, right and bottom exclusive, which may reach outside the
// image (only pixels inside the image are written). Region membership comes
// from the region's spans, so a row costs its spans, not a query per pixel.
// Colours are written as blue, green, red bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/LayerMemory.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "model/image/StreamingStores.h"
#include "platform/gdi/CRgn.h"

namespace {

// Fills n pixels from dst with one colour.
inline void FillRun(BYTE* dst, int n, BYTE blue, BYTE green, BYTE red) {
  for (int i = 0; i < n; ++i) {
    dst[0] = blue;
    dst[1] = green;
    dst[2] = red;
    dst += 3;
  }
}

// Calls f(x0, x1) for the runs of stored row y that lie in the region and in
// columns [left, right).
template <class F>
void RunsOfRow(const CRgn& region, int y, int left, int right, F&& f) {
  const auto spans = region.RowSpans(y);
  for (std::size_t i = 0; i + 1 < spans.size(); i += 2) {
    const int x0 = std::max(spans[i], left);
    const int x1 = std::min(spans[i + 1], right);
    if (x0 < x1) f(x0, x1);
  }
}

}  // namespace

BOOL CQvImage::CutOut(CRgn* region, CRect* box, BYTE red, BYTE green, BYTE blue) {
  if (!basePixels || !region || !box) return FALSE;
  // Layers of the current size are reused: every byte of them is written
  // below, and fresh pages would cost a fault each on a large picture.
  if (!overPixels) overPixels = AllocLayer(false);
  if (!pixels) pixels = AllocLayer(false);
  const long long stride = Stride();
  const std::size_t rowBytes = static_cast<std::size_t>(stride);
  // One row of the background, padding zeroed.
  std::vector<BYTE> backRow(rowBytes, 0);
  FillRun(backRow.data(), width, blue, green, red);

  // Each row is put together in two rows of scratch (the remainder from the
  // base row, the piece from the background row, the region's runs swapped)
  // and streamed into the layers, so every layer byte is written once. Rows
  // outside the box have no runs: the remainder is the base and the piece
  // the background, padding included, as whole-layer copies would give.
  const int left = std::max(box->left, 0);
  const int right = std::min(box->right, width);
  const int firstRow = std::clamp(box->top, 0, height);
  const int endRow = std::clamp(box->bottom, firstRow, height);
  struct Rows {
    std::vector<BYTE> remainder, piece;
  };
  std::vector<Rows> scratch(static_cast<std::size_t>(RowPool::Shared().Threads()));
  const auto writeRow = [&](int row, int slot, bool split) {
    Rows& s = scratch[static_cast<std::size_t>(slot)];
    if (s.remainder.empty()) s.remainder.resize(rowBytes), s.piece.resize(rowBytes);
    const BYTE* base = basePixels + row * stride;
    std::memcpy(s.remainder.data(), base, rowBytes);
    std::memcpy(s.piece.data(), backRow.data(), rowBytes);
    if (split)
      RunsOfRow(*region, row, left, right, [&](int x0, int x1) {
        const std::size_t n = static_cast<std::size_t>(x1 - x0) * 3;
        std::memcpy(s.remainder.data() + x0 * 3, backRow.data() + x0 * 3, n);
        std::memcpy(s.piece.data() + x0 * 3, base + x0 * 3, n);
      });
    layer_memory::StreamCopy(pixels + row * stride, s.remainder.data(), rowBytes);
    layer_memory::StreamCopy(overPixels + row * stride, s.piece.data(), rowBytes);
    layer_memory::StreamFence();
  };
  const auto prepare = [&](int first, int end) {
    RowPool::Shared().ForEach(first, end, [&](int row, int slot) { writeRow(row, slot, false); });
  };
  prepare(0, firstRow);
  prepare(endRow, height);

  // The box's rows, each after a pump and a test of the processing flag; the
  // rows outside the image are only counted.
  const int stopped = RunFramedItems(box->top, box->bottom, [](int) { return PumpAndTestProcessing(); },
                                     [&](int row, int slot) {
                                       if (row >= 0 && row < height) writeRow(row, slot, true);
                                     });
  if (stopped == box->bottom) return TRUE;
  ReportCancelled();
  // The rows not reached still get the state before the split.
  prepare(std::max(stopped, firstRow), endRow);
  return FALSE;
}

BOOL CQvImage::UpdateCutOut(CRgn* region, CRect* box, BYTE red, BYTE green, BYTE blue) {
  if (!basePixels || !pixels || !overPixels || !region || !box) return FALSE;
  const long long stride = Stride();
  const int left = std::max(box->left, 0);
  const int right = std::min(box->right, width);
  const int top = std::max(box->top, 0);
  const int bottom = std::min(box->bottom, height);
  if (left >= right) return TRUE;
  for (int row = top; row < bottom; ++row) {
    const long long offset = row * stride;
    BYTE* remainder = pixels + offset;
    BYTE* piece = overPixels + offset;
    const BYTE* base = basePixels + offset;
    // The whole box row as outside, then the region's runs as inside.
    std::memcpy(remainder + left * 3, base + left * 3, static_cast<std::size_t>(right - left) * 3);
    FillRun(piece + left * 3, right - left, blue, green, red);
    RunsOfRow(*region, row, left, right, [&](int x0, int x1) {
      FillRun(remainder + x0 * 3, x1 - x0, blue, green, red);
      std::memcpy(piece + x0 * 3, base + x0 * 3, static_cast<std::size_t>(x1 - x0) * 3);
    });
  }
  return TRUE;
}

BOOL CQvImage::CropToRegion(CRgn* region, CRect* box, BYTE red, BYTE green, BYTE blue) {
  if (!basePixels || !region || !box) return FALSE;
  const int newWidth = box->right - box->left;
  const int newHeight = box->bottom - box->top;
  if (newWidth <= 0 || newHeight <= 0) return FALSE;
  const long long newStride = RowStride(newWidth);
  std::unique_ptr<BYTE[]> fresh(layer_memory::TryNewBlock(static_cast<std::size_t>(newStride * newHeight), true));
  if (!fresh) return FALSE;

  const int oldWidth = width;
  const int oldHeight = height;
  const long long oldStride = Stride();
  FreeLayer(overPixels);
  FreeLayer(pixels);
  pixels = fresh.release();
  width = newWidth;
  height = newHeight;
  bytesPerPixel = 3;

  // Source columns that are both in the box and in the old image.
  const int left = std::max(box->left, 0);
  const int right = std::min(box->right, oldWidth);
  for (int i = 0; i < newHeight; ++i) {
    if (!ContinueRow()) return FALSE;
    BYTE* line = pixels + i * newStride;
    FillRun(line, newWidth, blue, green, red);
    const int row = box->top + i;
    if (row < 0 || row >= oldHeight) continue;
    const BYTE* source = basePixels + row * oldStride;
    RunsOfRow(*region, row, left, right, [&](int x0, int x1) {
      std::memcpy(line + (x0 - box->left) * 3, source + x0 * 3, static_cast<std::size_t>(x1 - x0) * 3);
    });
  }
  return TRUE;
}
