// The arithmetic the resamplers share: the bilinear resize and the photo
// mosaic's enlargement (one blend), the clean shrink and the photo mosaic's
// area shrink (one box geometry and one box average).
//
// Scales divide by the old size less one: sx = W1 / (W0 - 1), sy = H1 /
// (H0 - 1), in double; a source one pixel across gives an infinite scale, so
// every output maps to its first column or row. Rows are as stored (bottom
// up), three bytes per pixel; positions and blends are double, truncated.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"

namespace engine {

struct ResampleScales {
  double sx;
  double sy;
  ResampleScales(int oldWidth, int oldHeight, int newWidth, int newHeight)
      : sx(static_cast<double>(newWidth) / (oldWidth - 1)), sy(static_cast<double>(newHeight) / (oldHeight - 1)) {}
};

// ---- bilinear blend ----

// Output column x reads source columns D = trunc(x / sx) and D + 1 with
// weight fx = x / sx - D on the second; the second is D itself on a source
// one pixel wide (where fx is 0), so no read leaves the row.
struct BilinearColumn {
  int left;   // byte offset of column D
  int right;  // byte offset of column D + 1
  double fx;
};

inline std::vector<BilinearColumn> BilinearColumns(int oldWidth, int newWidth, double sx) {
  std::vector<BilinearColumn> columns(static_cast<std::size_t>(newWidth));
  for (int x = 0; x < newWidth; ++x) {
    const double X = x / sx;
    const int d = std::min(static_cast<int>(X), oldWidth - 1);
    columns[x] = {d * 3, std::min(d + 1, oldWidth - 1) * 3, X - d};
  }
  return columns;
}

// Output pixels of the columns [first, end) between source rows low and
// high (fy the weight of high): each byte is trunc((1 - fx)(1 - fy) P00 +
// fx (1 - fy) P10 + (1 - fx) fy P01 + fx fy P11), summed in that order.
inline void BilinearPixels(const BYTE* low, const BYTE* high, double fy, const BilinearColumn* first,
                           const BilinearColumn* end, BYTE* out) {
  for (const BilinearColumn* c = first; c != end; ++c) {
    const double fx = c->fx;
    const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    for (int k = 0; k < 3; ++k) {
      const double v =
          w00 * low[c->left + k] + w10 * low[c->right + k] + w01 * high[c->left + k] + w11 * high[c->right + k];
      out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
    out += 3;
  }
}

// Row y of the blend reads source rows a = trunc(y / sy) and a + 1 (a itself
// on a source one row high), with fy = y / sy - a.
struct BilinearSourceRows {
  const BYTE* low;
  const BYTE* high;
  double fy;
};

inline BilinearSourceRows BilinearRowsOf(const BYTE* in, long long inStride, int oldHeight, double sy, int y) {
  const double Y = y / sy;
  const int a = std::min(static_cast<int>(Y), oldHeight - 1);
  return {in + a * inStride, in + std::min(a + 1, oldHeight - 1) * inStride, Y - a};
}

// Output row y of the blend, the plain loop (BilinearRows has the fast one).
inline void BilinearRow(const BYTE* in, long long inStride, int oldHeight, double sy, int y,
                        const std::vector<BilinearColumn>& columns, BYTE* out) {
  const BilinearSourceRows r = BilinearRowsOf(in, inStride, oldHeight, sy, y);
  BilinearPixels(r.low, r.high, r.fy, columns.data(), columns.data() + columns.size(), out);
}

// ---- area boxes ----

// Output column x averages source columns [first, end): first = trunc(x /
// sx), end = first + trunc(1 / sx), held inside the source. minBox raises a
// box narrower than that (a size that is not a shrink) to that many columns.
struct BoxColumns {
  std::vector<int> first;
  std::vector<int> end;
};

inline int BoxSize(double scale, int minBox) { return std::max(static_cast<int>(1 / scale), minBox); }

inline BoxColumns AreaBoxColumns(int oldWidth, int newWidth, double sx, int minBox) {
  const int box = BoxSize(sx, minBox);
  BoxColumns columns;
  columns.first.resize(static_cast<std::size_t>(newWidth));
  columns.end.resize(columns.first.size());
  for (int x = 0; x < newWidth; ++x) {
    const int x0 = static_cast<int>(x / sx);
    columns.first[x] = std::min(x0, oldWidth);
    columns.end[x] = static_cast<int>(std::min(static_cast<long long>(x0) + box, static_cast<long long>(oldWidth)));
  }
  return columns;
}

// The source rows [first, end) of output row y, held inside the source.
struct BoxRows {
  int first;
  int end;
};

inline BoxRows AreaBoxRows(int y, int oldHeight, double sy, int minBox) {
  const int first = std::min(static_cast<int>(y / sy), oldHeight);
  return {first, static_cast<int>(std::min(static_cast<long long>(first) + BoxSize(sy, minBox),
                                           static_cast<long long>(oldHeight)))};
}

// Output row of box averages: each byte is the 64-bit sum of that byte over
// the box's pixels that keep(p) accepts, divided by their number (rounding
// down); a box with no such pixel takes `empty` (blue, green, red).
template <class Keep>
void AverageBoxRow(const BYTE* in, long long inStride, BoxRows rows, const BoxColumns& columns, BYTE* out,
                   Keep&& keep, const BYTE empty[3]) {
  const std::size_t width = columns.first.size();
  for (std::size_t x = 0; x < width; ++x, out += 3) {
    std::int64_t blue = 0, green = 0, red = 0, count = 0;
    for (int sy = rows.first; sy < rows.end; ++sy) {
      const BYTE* p = in + sy * inStride + columns.first[x] * 3LL;
      for (int sx = columns.first[x]; sx < columns.end[x]; ++sx, p += 3) {
        if (!keep(p)) continue;
        blue += p[0];
        green += p[1];
        red += p[2];
        ++count;
      }
    }
    if (count == 0) {
      out[0] = empty[0];
      out[1] = empty[1];
      out[2] = empty[2];
    } else {
      out[0] = static_cast<BYTE>(blue / count);
      out[1] = static_cast<BYTE>(green / count);
      out[2] = static_cast<BYTE>(red / count);
    }
  }
}

}  // namespace engine
