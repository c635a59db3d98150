// Full-screen noise and edges.
//
// The noises move every channel by exactly the amount, up or down: a signed
// amount starts positive and is negated whenever a draw rand() mod amount is
// odd (three draws per pixel in colour, one in grey), the sign carrying over
// from channel to channel, pixel to pixel and row to row; the generator is
// seeded with 0. The edges compare each pixel P with Q, its neighbour one
// row up and one column right, over rows 0 .. H - 2 and columns 0 .. W - 2;
// the top row and the rightmost column keep their values. Edge luminance is
// (0.11 blue + 0.59 green) + 0.33 red in double precision. One row frame per
// row; results are clamped to 0 .. 255.
#include <cmath>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "platform/core/Random.h"

namespace {

inline double EdgeLuminance(const BYTE* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.33 * p[2]; }

// rowFn(out, p, q, count) for the count = W - 1 compared pixels of each row 0 .. H - 2.
template <class RowFn>
void EdgeRows(CQvImage& img, RowFn&& rowFn) {
  if (!engine::BeginEffect(img)) return;
  const long long stride = img.Stride();
  for (int y = 0; y + 1 < img.height; ++y) {
    RowFrame frame;
    const BYTE* p = img.basePixels + y * stride;
    rowFn(img.pixels + y * stride, p, p + stride + 3, img.width - 1);
  }
}

// Pixels whose luminance differs from Q's by at least the threshold get
// paint(out, p, q, lp, lq).
template <class Paint>
void LuminanceEdges(CQvImage& img, int threshold, Paint&& paint) {
  EdgeRows(img, [&](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int x = 0; x < count; ++x, out += 3, p += 3, q += 3) {
      const double lp = EdgeLuminance(p), lq = EdgeLuminance(q);
      if (std::fabs(lp - lq) >= threshold) paint(out, p, q, lp, lq);
    }
  });
}

// rowFn(in, out, v) for every row, bottom first, after seeding the generator
// with 0; v is the signed amount, carried from row to row.
template <class RowFn>
void NoiseRows(CQvImage& img, int amount, RowFn&& rowFn) {
  if (amount == 0) return;  // the draws take a remainder by the amount
  if (!engine::BeginEffect(img)) return;
  crt::srand(0);
  int v = amount;
  engine::RunRows(img, [&](int y) {
    rowFn(engine::RowOf(img.basePixels, img, y), engine::RowOf(img.pixels, img, y), v);
  });
}

// One draw: the signed amount changes sign when rand() mod amount is odd.
inline void FlipSign(int& v, int amount) {
  if (crt::rand() % amount % 2 != 0) v = -v;
}

}  // namespace

void CQvImage::FullNoiseColor(int amount) {
  NoiseRows(*this, amount, [&](const BYTE* in, BYTE* out, int& v) {
    for (long long i = 0; i < width * 3LL; ++i) {
      FlipSign(v, amount);
      out[i] = engine::ClampAdd(in[i], v);
    }
  });
}

void CQvImage::FullNoiseGray(int amount) {
  NoiseRows(*this, amount, [&](const BYTE* in, BYTE* out, int& v) {
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      FlipSign(v, amount);
      out[0] = engine::ClampAdd(in[0], v);
      out[1] = engine::ClampAdd(in[1], v);
      out[2] = engine::ClampAdd(in[2], v);
    }
  });
}

void CQvImage::EdgesBlackBase() {
  EdgeRows(*this, [](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int i = 0; i < count * 3; ++i) out[i] = static_cast<BYTE>(p[i] ^ q[i]);
  });
}

void CQvImage::EdgesWhiteBase() {
  EdgeRows(*this, [](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int i = 0; i < count * 3; ++i) out[i] = static_cast<BYTE>(~(p[i] ^ q[i]));
  });
}

void CQvImage::EdgesShaded(int threshold, int shade) {
  LuminanceEdges(*this, threshold, [shade](BYTE* out, const BYTE* p, const BYTE* q, double lp, double lq) {
    const BYTE* darker = lp > lq ? q : p;
    for (int k = 0; k < 3; ++k) out[k] = engine::ClampAdd(darker[k], shade);
  });
}

void CQvImage::EdgesInColor(int threshold, COLORREF colour) {
  const BYTE blue = static_cast<BYTE>(colour >> 16), green = static_cast<BYTE>(colour >> 8),
             red = static_cast<BYTE>(colour);
  LuminanceEdges(*this, threshold, [=](BYTE* out, const BYTE*, const BYTE*, double, double) {
    out[0] = blue;
    out[1] = green;
    out[2] = red;
  });
}

void CQvImage::EdgesColor(int threshold) {
  EdgeRows(*this, [threshold](BYTE* out, const BYTE* p, const BYTE* q, int count) {
    for (int x = 0; x < count; ++x, out += 3, p += 3, q += 3) {
      const bool near = (p[0] ^ q[0]) < threshold || (p[1] ^ q[1]) < threshold || (p[2] ^ q[2]) < threshold;
      out[0] = near ? 255 : p[0];
      out[1] = near ? 255 : p[1];
      out[2] = near ? 255 : p[2];
    }
  });
}
