// Reduced images: the picture shrunk by a whole factor n into a small copy S
// of w x h = (W / n) x (H / n), then the picture refilled at its own size with
// a pattern of S: a one-pixel checkerboard over the image (translucent),
// mirrored tiles (kaleidoscope) or a repeated woven square of four turned
// copies (woven).
//
// The reduction averages blocks of trunc(1 / sx) x trunc(1 / sy) source
// pixels starting at (trunc(x' / sx), trunc(y' / sy)), sx = w / (W - 1),
// sy = h / (H - 1) in double precision, sums in 64-bit integers and int
// division. A block is at least one pixel across, so a factor of 1 gives a
// copy of the picture moved one pixel right and up (from x' = 1 on, block x'
// starts at column x' - 1; the first column and row are doubled) rather than
// an empty, black copy. A factor below 1 or above the width or height has no
// small copy and leaves the image unchanged.
// Rows count from the bottom; one row frame per row of S, then per row of the
// picture. pixels is replaced by a fresh zero-filled layer of the same size.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/engine/EffectFrame.h"

namespace {

// A small picture, stored like a layer (rows bottom-up, padded rows).
struct Small {
  int width = 0;
  int height = 0;
  long long stride = 0;
  std::vector<BYTE> bytes;
  Small(int w, int h) : width(w), height(h), stride(RowStride(w)), bytes(static_cast<std::size_t>(stride * h)) {}
  BYTE* at(int x, int y) { return bytes.data() + y * stride + x * 3LL; }
  const BYTE* at(int x, int y) const { return bytes.data() + y * stride + x * 3LL; }
};

inline void CopyPixel(BYTE* to, const BYTE* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Begins a reduced-image operation: false (nothing changed) when there is no
// base layer or no small copy; else pixels is a fresh zero-filled layer.
bool BeginReduced(CQvImage& img, int factor) {
  if (!img.basePixels || factor < 1 || factor > img.width || factor > img.height) return false;
  BYTE* fresh = img.AllocLayer(true);
  CQvImage::FreeLayer(img.pixels);
  img.pixels = fresh;
  return true;
}

// The reduction, one row frame per row of the small copy.
Small Reduce(const CQvImage& img, int factor) {
  const int W = img.width, H = img.height;
  Small s(W / factor, H / factor);
  const double sx = static_cast<double>(s.width) / (W - 1);
  const double sy = static_cast<double>(s.height) / (H - 1);
  const int blockWidth = std::max(1, static_cast<int>(1 / sx));
  const int blockHeight = std::max(1, static_cast<int>(1 / sy));
  const long long stride = img.Stride();
  for (int y = 0; y < s.height; ++y) {
    RowFrame frame;
    const int y0 = std::min(static_cast<int>(y / sy), H);
    const int y1 = std::min(y0 + blockHeight, H);
    for (int x = 0; x < s.width; ++x) {
      const int x0 = std::min(static_cast<int>(x / sx), W);
      const int x1 = std::min(x0 + blockWidth, W);
      std::int64_t sum[3] = {0, 0, 0};
      for (int row = y0; row < y1; ++row) {
        const BYTE* p = img.basePixels + row * stride + x0 * 3LL;
        for (int col = x0; col < x1; ++col, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const std::int64_t count = static_cast<std::int64_t>(y1 - y0) * (x1 - x0);
      BYTE* out = s.at(x, y);
      for (int k = 0; k < 3; ++k) out[k] = count > 0 ? static_cast<BYTE>(sum[k] / count) : 0;
    }
  }
  return s;
}

}  // namespace

void CQvImage::ShrinkTranslucent(int factor) {
  if (!BeginReduced(*this, factor)) return;
  const Small s = Reduce(*this, factor);
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    const int sy = y % s.height;
    for (int x = 0; x < width; ++x)
      CopyPixel(out + x * 3LL, (x + y) % 2 ? s.at(x % s.width, sy) : in + x * 3LL);
  });
}

void CQvImage::ShrinkKaleidoscope(int factor) {
  if (!BeginReduced(*this, factor)) return;
  const Small s = Reduce(*this, factor);
  const int w = s.width, h = s.height;
  engine::RunRowsInParallel(*this, [&](int y, int) {
    int cy = y % h;
    if ((y / h) % 2 == 0) cy = h - 1 - cy;
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x) {
      int cx = x % w;
      if ((x / w) % 2 == 0) cx = w - 1 - cx;
      CopyPixel(out + x * 3LL, s.at(cx, cy));
    }
  });
}

void CQvImage::ShrinkWoven(int factor) {
  if (!BeginReduced(*this, factor)) return;
  Small s = Reduce(*this, factor);
  if (width > height) {
    // The long side of the copy goes upright: new S(x, y) = old S(y, x).
    Small turned(s.height, s.width);
    for (int y = 0; y < turned.height; ++y)
      for (int x = 0; x < turned.width; ++x) CopyPixel(turned.at(x, y), s.at(y, x));
    s = std::move(turned);
  }
  const int sw = s.width, sh = s.height, m = sw + sh, k = (sh - sw) / 2;
  Small square(m, m);  // black where no copy lands
  for (int n = 0; n < m; ++n) {
    for (int i = 0; i < m; ++i) {
      if (i < sw && n < sh)
        CopyPixel(square.at(k + i, n), s.at(i, n));
      else if (i >= sw && n < sw)
        CopyPixel(square.at((k + i) % m, k + n), s.at(sw - 1 - n, m - 1 - i));
      else if (i < sh && n >= sh)
        CopyPixel(square.at(i, n), s.at(n - sh, i));
      else if (i >= sh && n >= sw)
        CopyPixel(square.at(i, (n + k) % m), s.at(m - 1 - i, m - 1 - n));
    }
  }
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* tile = square.at(0, y % m);
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x) CopyPixel(out + x * 3LL, tile + (x % m) * 3LL);
  });
}
