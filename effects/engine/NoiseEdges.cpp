// Full-screen noise and edges.
//
// The noises move every channel by exactly the amount, up or down: a signed
// amount starts positive and is negated whenever a draw rand() mod amount is
// odd (three draws per pixel in colour, one in grey), the sign carrying over
// from channel to channel, pixel to pixel and row to row; the generator is
// seeded with 0, and the rows run on every core (FullNoise). The edges
// compare each pixel P with Q, its neighbour one row up and one column
// right, over rows 0 .. H - 2 and columns 0 .. W - 2;
// the top row and the rightmost column keep their values. Edge luminance is
// (0.11 blue + 0.59 green) + 0.33 red in double precision. One row frame per
// row (the edge rows computed on every core); results are clamped to
// 0 .. 255. The dialog previews run the same rules on their regions
// (ViewRules.h), where row 0 is the top row.
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/ViewRules.h"
#include "platform/core/Random.h"

namespace {

inline double EdgeLuminance(const BYTE* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.33 * p[2]; }

// rowFn(out, p, q, count) for the count = W - 1 compared pixels of each row
// 0 .. H - 2. A row reads only the source, so the rows run on every core.
template <class RowFn>
void EdgeRows(const engine::PixelView& v, engine::Rows rows, RowFn&& rowFn) {
  RunFramedItems(
      0, v.height - 1,
      [rows](int) {
        const engine::OptionalRowFrame frame(rows);
        return true;
      },
      [&](int y, int) {
        const BYTE* p = v.SourceRow(y);
        rowFn(v.TargetRow(y), p, p + v.stride + 3, v.width - 1);
      });
}

// EdgeRows on the image's layers, framed.
template <class RowFn>
void EdgeLayers(CQvImage& img, RowFn&& rowFn) {
  if (engine::BeginEffect(img)) EdgeRows(engine::LayerView(img), engine::Rows::Framed, rowFn);
}

// Pixels whose luminance differs from Q's by at least the threshold get
// paint(out, p, q, lp, lq).
template <class Paint>
void LuminanceEdges(const engine::PixelView& v, engine::Rows rows, int threshold, Paint&& paint) {
  EdgeRows(v, rows, [&](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int x = 0; x < count; ++x, out += 3, p += 3, q += 3) {
      const double lp = EdgeLuminance(p), lq = EdgeLuminance(q);
      if (std::fabs(lp - lq) >= threshold) paint(out, p, q, lp, lq);
    }
  });
}

// One draw: the signed amount changes sign when rand() mod amount is odd.
inline void FlipSign(int& v, int amount, crt::Generator& generator) {
  if (generator() % amount % 2 != 0) v = -v;
}

}  // namespace

// On every core, in two passes over the rows: each row's draws start at a
// state known in advance (width x draws per pixel each row), so the first
// pass counts, row by row, whether its draws flip the sign an odd number of
// times; the sign a row starts with follows from the rows before it, and the
// second pass, framed, writes the rows from their signs.
void engine::FullNoise(const PixelView& view, int amount, bool colour, Rows rows) {
  if (amount == 0) return;  // the draws take a remainder by the amount
  const std::uint64_t rowDraws = static_cast<std::uint64_t>(view.width) * (colour ? 3 : 1);
  const auto rowStart = [&](int y) { return crt::Advance(0, rowDraws * static_cast<std::uint64_t>(y)); };
  // On one thread the rows run in order and simply carry the sign on.
  const bool inOrder = RowPool::Shared().Threads() <= 1 || RowPool::InsideItem();
  std::vector<signed char> flips(static_cast<std::size_t>(view.height), 1);
  if (!inOrder) RowPool::Shared().ForEach(0, view.height, [&](int y, int) {
    crt::Generator generator(rowStart(y));
    int v = 1;
    for (std::uint64_t i = 0; i < rowDraws; ++i) FlipSign(v, amount, generator);
    flips[static_cast<std::size_t>(y)] = static_cast<signed char>(v);
  });
  std::vector<int> startSign(static_cast<std::size_t>(view.height));
  int sign = amount;
  for (int y = 0; y < view.height; ++y) {
    startSign[static_cast<std::size_t>(y)] = sign;
    sign *= flips[static_cast<std::size_t>(y)];
  }
  int carried = amount;  // the sign the next row starts with, when in order
  const int done = RunFramedItems(
      0, view.height,
      [rows](int) {
        const OptionalRowFrame frame(rows);
        return true;
      },
      [&](int y, int) {
        crt::Generator generator(rowStart(y));
        int v = inOrder ? carried : startSign[static_cast<std::size_t>(y)];
        const BYTE* in = view.SourceRow(y);
        BYTE* out = view.TargetRow(y);
        if (colour) {
          for (long long i = 0; i < view.width * 3LL; ++i) {
            FlipSign(v, amount, generator);
            out[i] = ClampAdd(in[i], v);
          }
        } else {
          for (int x = 0; x < view.width; ++x, in += 3, out += 3) {
            FlipSign(v, amount, generator);
            out[0] = ClampAdd(in[0], v);
            out[1] = ClampAdd(in[1], v);
            out[2] = ClampAdd(in[2], v);
          }
        }
        if (inOrder) carried = v;
      });
  crt::SetState(rowStart(done));
}

void engine::EdgesShaded(const PixelView& v, int threshold, int shade, Rows rows) {
  LuminanceEdges(v, rows, threshold, [shade](BYTE* out, const BYTE* p, const BYTE* q, double lp, double lq) {
    const BYTE* darker = lp > lq ? q : p;
    for (int k = 0; k < 3; ++k) out[k] = ClampAdd(darker[k], shade);
  });
}

void engine::EdgesInColor(const PixelView& v, int threshold, COLORREF colour, Rows rows) {
  const BYTE blue = static_cast<BYTE>(colour >> 16), green = static_cast<BYTE>(colour >> 8),
             red = static_cast<BYTE>(colour);
  LuminanceEdges(v, rows, threshold, [=](BYTE* out, const BYTE*, const BYTE*, double, double) {
    out[0] = blue;
    out[1] = green;
    out[2] = red;
  });
}

void engine::EdgesColor(const PixelView& v, int threshold, Rows rows) {
  EdgeRows(v, rows, [threshold](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int x = 0; x < count; ++x, out += 3, p += 3, q += 3) {
      const bool near = (p[0] ^ q[0]) < threshold || (p[1] ^ q[1]) < threshold || (p[2] ^ q[2]) < threshold;
      out[0] = near ? 255 : p[0];
      out[1] = near ? 255 : p[1];
      out[2] = near ? 255 : p[2];
    }
  });
}

void CQvImage::FullNoiseColor(int amount) {
  if (amount != 0 && engine::BeginEffect(*this))
    engine::FullNoise(engine::LayerView(*this), amount, true, engine::Rows::Framed);
}

void CQvImage::FullNoiseGray(int amount) {
  if (amount != 0 && engine::BeginEffect(*this))
    engine::FullNoise(engine::LayerView(*this), amount, false, engine::Rows::Framed);
}

void CQvImage::EdgesBlackBase() {
  EdgeLayers(*this, [](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int i = 0; i < count * 3; ++i) out[i] = static_cast<BYTE>(p[i] ^ q[i]);
  });
}

void CQvImage::EdgesWhiteBase() {
  EdgeLayers(*this, [](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int i = 0; i < count * 3; ++i) out[i] = static_cast<BYTE>(~(p[i] ^ q[i]));
  });
}

void CQvImage::EdgesShaded(int threshold, int shade) {
  if (engine::BeginEffect(*this))
    engine::EdgesShaded(engine::LayerView(*this), threshold, shade, engine::Rows::Framed);
}

void CQvImage::EdgesInColor(int threshold, COLORREF colour) {
  if (engine::BeginEffect(*this))
    engine::EdgesInColor(engine::LayerView(*this), threshold, colour, engine::Rows::Framed);
}

void CQvImage::EdgesColor(int threshold) {
  if (engine::BeginEffect(*this)) engine::EdgesColor(engine::LayerView(*this), threshold, engine::Rows::Framed);
}
