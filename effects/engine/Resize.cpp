// Resizing by nearest neighbour or bilinear interpolation, and the clean
// shrink that averages blocks while leaving out one colour.
//
// Input basePixels at the old size W0 x H0, output a fresh zero-filled pixels
// layer at the new size W1 x H1, one row frame per new row, bottom row first.
// The scales sx = W1 / (W0 - 1) and sy = H1 / (H0 - 1) are doubles; a source
// one pixel across gives an infinite scale, so every output maps to 0.
// Positions and blends are computed in double precision and truncated. The
// clean-shrink sums are 64-bit integers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/SizeChange.h"

namespace {

struct Scales {
  double sx;
  double sy;
  Scales(int oldWidth, int oldHeight, int newWidth, int newHeight)
      : sx(static_cast<double>(newWidth) / (oldWidth - 1)),
        sy(static_cast<double>(newHeight) / (oldHeight - 1)) {}
};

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
  const Scales s(img.width, img.height, newWidth, newHeight);
  body(layer, img.width, img.height, img.Stride(), img.basePixels, s);
}

}  // namespace

void CQvImage::ResizeNearest(int newWidth, int newHeight) {
  Resize(*this, newWidth, newHeight,
         [&](BYTE* layer, int w0, int h0, long long inStride, const BYTE* in, const Scales& s) {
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
         [&](BYTE* layer, int w0, int h0, long long inStride, const BYTE* in, const Scales& s) {
    struct Column {
      int left;   // byte offset of column D
      int right;  // byte offset of column D + 1 (D itself at the last column, where fx is 0)
      double fx;
    };
    std::vector<Column> columns(static_cast<std::size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) {
      const double X = x / s.sx;
      const int d = std::min(static_cast<int>(X), w0 - 1);
      columns[x] = {d * 3, std::min(d + 1, w0 - 1) * 3, X - d};
    }
    ResizeRows(*this, layer, newWidth, newHeight, [&](int y, BYTE* out) {
      const double Y = y / s.sy;
      const int a = std::min(static_cast<int>(Y), h0 - 1);
      const double fy = Y - a;
      const BYTE* low = in + a * inStride;
      const BYTE* high = in + std::min(a + 1, h0 - 1) * inStride;
      for (int x = 0; x < newWidth; ++x, out += 3) {
        const Column& c = columns[x];
        const double fx = c.fx;
        const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
        for (int k = 0; k < 3; ++k) {
          const double v = w00 * low[c.left + k] + w10 * low[c.right + k] + w01 * high[c.left + k] +
                           w11 * high[c.right + k];
          out[k] = static_cast<BYTE>(static_cast<int>(v));
        }
      }
    });
  });
}

void CQvImage::ShrinkClean(int newWidth, int newHeight, COLORREF ignoreColour) {
  Resize(*this, newWidth, newHeight,
         [&](BYTE* layer, int w0, int h0, long long inStride, const BYTE* in, const Scales& s) {
    const BYTE ignoreBlue = static_cast<BYTE>(ignoreColour >> 16);
    const BYTE ignoreGreen = static_cast<BYTE>(ignoreColour >> 8);
    const BYTE ignoreRed = static_cast<BYTE>(ignoreColour);
    const int blockWidth = static_cast<int>(1 / s.sx);
    const int blockHeight = static_cast<int>(1 / s.sy);
    // Block column ranges, kept inside the source (they always are for a shrink).
    std::vector<int> firstColumn(static_cast<std::size_t>(newWidth));
    std::vector<int> endColumn(firstColumn.size());
    for (int x = 0; x < newWidth; ++x) {
      const int x0 = static_cast<int>(x / s.sx);
      firstColumn[x] = std::min(x0, w0);
      endColumn[x] = std::min(static_cast<long long>(x0) + blockWidth, static_cast<long long>(w0));
    }
    ResizeRows(*this, layer, newWidth, newHeight, [&](int y, BYTE* out) {
      const int y0 = std::min(static_cast<int>(y / s.sy), h0);
      const int y1 = static_cast<int>(std::min(static_cast<long long>(y0) + blockHeight, static_cast<long long>(h0)));
      for (int x = 0; x < newWidth; ++x, out += 3) {
        std::int64_t blue = 0, green = 0, red = 0, count = 0;
        for (int sy = y0; sy < y1; ++sy) {
          const BYTE* p = in + sy * inStride + firstColumn[x] * 3LL;
          for (int sx = firstColumn[x]; sx < endColumn[x]; ++sx, p += 3) {
            if (p[0] == ignoreBlue && p[1] == ignoreGreen && p[2] == ignoreRed) continue;
            blue += p[0];
            green += p[1];
            red += p[2];
            ++count;
          }
        }
        if (count == 0) {
          out[0] = ignoreBlue;
          out[1] = ignoreGreen;
          out[2] = ignoreRed;
        } else {
          out[0] = static_cast<BYTE>(blue / count);
          out[1] = static_cast<BYTE>(green / count);
          out[2] = static_cast<BYTE>(red / count);
        }
      }
    });
  });
}
