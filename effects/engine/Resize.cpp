// Resizing by nearest neighbour or bilinear interpolation, and the clean
// shrink that averages blocks while leaving out one colour.
//
// Input basePixels at the old size W0 x H0, output a fresh zero-filled pixels
// layer at the new size W1 x H1, one row frame per new row, bottom row first.
// The scales sx = W1 / (W0 - 1) and sy = H1 / (H0 - 1) are doubles; a source
// one pixel across gives an infinite scale, so every output maps to 0.
// Positions and blends are computed in double precision and truncated (the
// bilinear rows 8 pixels a step where the processor allows, with the same
// bytes: BilinearRows.h). The clean-shrink sums are 64-bit integers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/engine/BilinearRows.h"
#include "effects/engine/EffectFrame.h"
#include "effects/engine/ResampleCores.h"
#include "effects/engine/SizeChange.h"

namespace {

using engine::ResampleScales;

// Runs rowFn(y, out) for every new row after swapping in the new layer (from
// AllocSizedLayer, taken before any table of the new size is built); the
// base layer of the old size is read through `in` and freed at the end. New
// rows read only the old picture and the tables: they run on every core.
template <class RowFn>
void ResizeRows(CQvImage& img, BYTE* layer, int newWidth, int newHeight, RowFn&& rowFn) {
  engine::InstallSizedLayer(img, layer, newWidth, newHeight);
  const long long stride = img.Stride();
  RunFramedItems(0, newHeight, [](int) {
    RowFrame frame;
    return true;
  }, [&](int y, int) { rowFn(y, img.pixels + y * stride); });
  engine::FinishSizeChange(img);
}

// Calls body(layer, w0, h0, inStride, in, scales) with a fresh layer of the
// new size, taken before any table of the new size is built, and the old
// picture's size, stride, base rows and scales; nothing happens without a
// base layer or when the layer cannot be allocated.
template <class Body>
void Resize(CQvImage& img, int newWidth, int newHeight, Body&& body) {
  if (!img.basePixels) return;
  BYTE* layer = engine::AllocSizedLayer(newWidth, newHeight);
  if (!layer) return;
  const ResampleScales s(img.width, img.height, newWidth, newHeight);
  body(layer, img.width, img.height, img.Stride(), img.basePixels, s);
}

}  // namespace

void CQvImage::ResizeNearest(int newWidth, int newHeight) {
  Resize(*this, newWidth, newHeight,
         [&](BYTE* layer, int w0, int h0, long long inStride, const BYTE* in, const ResampleScales& s) {
    // Source column of every output column; the clamp changes nothing for any
    // size but keeps the reads inside whatever the division rounds to.
    std::vector<int> columnOffset(static_cast<std::size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x)
      columnOffset[x] = std::min(static_cast<int>(x / s.sx + 0.5), w0 - 1) * 3;
    ResizeRows(*this, layer, newWidth, newHeight, [&](int y, BYTE* out) {
      const int sourceRow = std::min(static_cast<int>(y / s.sy + 0.5), h0 - 1);
      const BYTE* row = in + sourceRow * inStride;
      for (int x = 0; x < newWidth; ++x, out += 3) {
        const BYTE* p = row + columnOffset[x];
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
      }
    });
  });
}

void CQvImage::ResizeBilinear(int newWidth, int newHeight) {
  Resize(*this, newWidth, newHeight,
         [&](BYTE* layer, int w0, int h0, long long inStride, const BYTE* in, const ResampleScales& s) {
    const engine::BilinearRows rows(w0, newWidth, s.sx);
    ResizeRows(*this, layer, newWidth, newHeight, [&](int y, BYTE* out) { rows.Row(in, inStride, h0, s.sy, y, out); });
  });
}

void CQvImage::ShrinkClean(int newWidth, int newHeight, COLORREF ignoreColour) {
  Resize(*this, newWidth, newHeight,
         [&](BYTE* layer, int w0, int h0, long long inStride, const BYTE* in, const ResampleScales& s) {
    const BYTE ignored[3] = {static_cast<BYTE>(ignoreColour >> 16), static_cast<BYTE>(ignoreColour >> 8),
                             static_cast<BYTE>(ignoreColour)};
    const auto keep = [&](const BYTE* p) { return p[0] != ignored[0] || p[1] != ignored[1] || p[2] != ignored[2]; };
    const engine::BoxColumns columns = engine::AreaBoxColumns(w0, newWidth, s.sx, 0);
    ResizeRows(*this, layer, newWidth, newHeight, [&](int y, BYTE* out) {
      engine::AverageBoxRow(in, inStride, engine::AreaBoxRows(y, h0, s.sy, 0), columns, out, keep, ignored);
    });
  });
}
