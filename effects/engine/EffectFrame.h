// The frame every effect operation runs in: no input layer means nothing to
// do; a missing output layer is allocated zero-filled before any row; each
// row of each pass is computed inside a RowFrame (progress step, pump,
// disabled frame, wait cursor), or, for the cancellable operations, after a
// pump and a test of the processing flag. Passes whose rows depend only on
// layers that the pass does not write run on every core (ParallelRows.h).
#pragma once

#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "model/image/StreamingStores.h"

namespace engine {

// Start of an operation that reads basePixels: false (and nothing done) when
// the image has no base layer, else pixels exists afterwards.
inline bool BeginEffect(CQvImage& img) {
  if (!img.basePixels) return false;
  img.EnsurePixels();
  return true;
}

// The first byte of stored row y of a layer.
inline BYTE* RowOf(BYTE* layer, const CQvImage& img, int y) { return layer + y * img.Stride(); }
inline const BYTE* RowOf(const BYTE* layer, const CQvImage& img, int y) {
  return layer + y * img.Stride();
}

// One progress-driven pass: rowFn(y) for y = 0 .. height - 1, each row inside
// its row frame with the given progress step.
template <class RowFn>
void RunRows(const CQvImage& img, RowFn&& rowFn, int step = 1) {
  for (int y = 0; y < img.height; ++y) {
    RowFrame frame(step);
    rowFn(y);
  }
}

// One cancellable pass over the rows first .. end - 1: before each row the
// messages are pumped and the processing flag tested; once it is cleared,
// "処理を中止しました。" is shown once and the pass answers false, leaving
// the rows already computed. Steps no progress, shows no wait cursor.
template <class RowFn>
bool RunCancellableRows(int first, int end, RowFn&& rowFn) {
  for (int y = first; y < end; ++y) {
    if (!ContinueRow()) return false;
    rowFn(y);
  }
  return true;
}

// The threads a parallel pass may use: per-thread scratch is indexed by the
// slot that rowFn receives, 0 .. Slots() - 1.
inline int Slots() { return RowPool::Shared().Threads(); }

// RunRows on every core: rowFn(y, slot) for y = 0 .. height - 1, each row's
// frame run on the calling thread before the row is computed. Only for rows
// that read nothing another row of the pass writes.
template <class RowFn>
void RunRowsInParallel(const CQvImage& img, RowFn&& rowFn, int step = 1) {
  RunFramedItems(0, img.height, [step](int) {
    RowFrame frame(step);
    return true;
  }, rowFn);
}

// RunRowsInParallel for rows of pixels put together in a scratch row:
// rowFn(y, out) writes the width x 3 bytes of row y to out, which are then
// streamed into pixels (StreamingStores.h); the padding is not touched.
template <class RowFn>
void RunStreamedRows(CQvImage& img, RowFn&& rowFn) {
  const std::size_t bytes = static_cast<std::size_t>(img.width) * 3;
  std::vector<std::vector<BYTE>> rows(static_cast<std::size_t>(Slots()));
  RunRowsInParallel(img, [&](int y, int slot) {
    std::vector<BYTE>& row = rows[static_cast<std::size_t>(slot)];
    if (row.empty()) row.resize(bytes);
    rowFn(y, row.data());
    layer_memory::StreamCopy(RowOf(img.pixels, img, y), row.data(), bytes);
    layer_memory::StreamFence();
  });
}

// RunCancellableRows on every core: once the processing flag is found
// cleared, no further row is handed out, the rows already handed out are
// finished, "処理を中止しました。" is shown once and the pass answers false.
template <class RowFn>
bool RunCancellableRowsInParallel(int first, int end, RowFn&& rowFn) {
  if (RunFramedItems(first, end, [](int) { return PumpAndTestProcessing(); }, rowFn) == end)
    return true;
  ReportCancelled();
  return false;
}

}  // namespace engine
