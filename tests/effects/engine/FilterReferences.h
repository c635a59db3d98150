// Straightforward readings of the heavy neighbourhood effects, shared by
// their tests (compared byte for byte on small fixtures) and the benchmark
// (timed beside the fast operations): the rank over a shape, light diffusion,
// the mirrored kernel sum behind focus correction and the inverted
// convolution, and error diffusion. Each reads the image's layers and returns
// the expected pixels layer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace reference {

using enginetest::Layer;

// ---- brightness maximum and minimum ----------------------------------

inline bool InShape(int shape, int dx, int dy, int r) {
  switch (shape) {
    case 0: return dx * dx + dy * dy <= r * r;
    case 1: return true;
    case 2: return std::abs(dx) + std::abs(dy) <= r;
    case 3: return dy == 0;
    case 4: return dx == 0;
    case 5: return dx == dy;
    case 6: return dx == -dy;
    case 7: return dx == 0 || dy == 0;
    case 8: return std::abs(dx) == std::abs(dy);
  }
  return false;
}

inline Layer Rank(const CQvImage& img, int radius, int shape, bool max) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  if (shape < 0 || shape > 8) return out;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int best = max ? 0 : 255;
        for (int dy = -radius; dy <= radius; ++dy)
          for (int dx = -radius; dx <= radius; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sx >= img.width || sy < 0 || sy >= img.height) continue;
            if (!InShape(shape, dx, dy, radius)) continue;
            const int v = base.at(sx, sy, c);
            best = max ? std::max(best, v) : std::min(best, v);
          }
        out.at(x, y, c) = static_cast<BYTE>(best);
      }
  return out;
}

// ---- light diffusion -------------------------------------------------

inline constexpr double kPi = 3.14159265358979;

inline bool OnLine(double angle, int dx, int dy) {
  if (std::fabs(angle) <= kPi * 0.25) return dy == static_cast<int>(std::tan(angle) * dx);
  return dx == static_cast<int>(dy * std::tan(kPi * 0.5 - angle));
}

// Every source, every channel, every offset of the square; the cloud when
// angles is empty, else the lines of the given angles.
inline Layer Light(const CQvImage& img, int r, BYTE t, const std::vector<double>& angles) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const bool cloud = angles.empty();
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!(base.at(x, y, 0) >= t || base.at(x, y, 1) >= t || base.at(x, y, 2) >= t)) continue;
      for (int c = 0; c < 3; ++c)
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || tx >= img.width || ty < 0 || ty >= img.height) continue;
            const int q = dx * dx + dy * dy;
            if (!(q < r * r)) continue;
            bool marked = cloud;
            for (double a : angles) marked = marked || OnLine(a, dx, dy);
            if (!marked) continue;
            const double e = std::sqrt(static_cast<double>(q));
            const double S = base.at(x, y, c), T = base.at(tx, ty, c);
            const int v = static_cast<int>(S / r * (r - e) + e * (T / r));
            if (out.at(tx, ty, c) < v) out.at(tx, ty, c) = static_cast<BYTE>(v);
          }
    }
  return out;
}

// ---- kernel sums -----------------------------------------------------

inline int Mirror(int i, int n) { return i < 0 ? -i : i > n - 1 ? 2 * (n - 1) - i : i; }

// The mirrored sum at every pixel, stored as focus correction (focus) or as
// the inverted convolution does; images at least as large as the kernel.
inline Layer KernelSum(const CQvImage& img, const short* kernel, int size, int divisor, bool focus,
                       float amount) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int l = (size - 1) / 2;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int s = 0;
        for (int i = 0; i < size; ++i)
          for (int j = 0; j < size; ++j)
            s += kernel[i * size + j] *
                 base.at(Mirror(x + j - l, img.width), Mirror(y + i - l, img.height), c);
        const int q = s / divisor;
        double v;
        if (focus) v = (1 + static_cast<double>(amount)) * base.at(x, y, c) - static_cast<double>(amount) * q;
        else v = 255 - q;
        out.at(x, y, c) = v > 255 ? 255 : v < 0 ? 0 : static_cast<BYTE>(static_cast<int>(v));
      }
  return out;
}

// ---- error diffusion -------------------------------------------------

enum Diffusion { DiffusionMono, DiffusionColor, ThreeColor, ThreeMono };

inline double Grey(const Layer& l, int x, int y) {
  return 0.30 * l.at(x, y, 2) + 0.59 * l.at(x, y, 1) + 0.11 * l.at(x, y, 0);
}

// Each pixel recomputes its twelve errors from the two layers as they are at
// that moment; colour runs the three channels one after the other.
inline Layer ErrorDiffusion(const CQvImage& img, Diffusion op) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const int w = img.width, h = img.height;
  if (w < 5 || h < 5) return out;
  const bool mono = op == DiffusionMono || op == ThreeMono;
  const bool three = op == ThreeColor || op == ThreeMono;
  static const int kW[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
  for (int channel = 0; channel < (mono ? 1 : 3); ++channel) {
    for (int y = 2; y <= h - 3; ++y)
      for (int x = 2; x <= w - 3; ++x) {
        double sum = 0;
        int isum = 0;
        for (int row = 0; row < 3; ++row)
          for (int k = 0; k < (row == 2 ? 2 : 5); ++k) {
            const int nx = x - 2 + k, ny = y - 2 + row;
            if (mono) sum += kW[row][k] * (Grey(base, nx, ny) - Grey(out, nx, ny));
            else isum += kW[row][k] * (base.at(nx, ny, channel) - out.at(nx, ny, channel));
          }
        const double v = mono ? Grey(base, x, y) + sum * 0.020833333333333332
                              : base.at(x, y, channel) + isum * 0.020833333333333332;
        const int q = static_cast<int>(v);
        const BYTE level = three ? (q >= 171 ? 255 : q <= 85 ? 0 : 128) : (q < 128 ? 0 : 255);
        for (int c = 0; c < 3; ++c)
          if (mono || c == channel) out.at(x, y, c) = level;
      }
    auto copy = [&](int tx, int ty, int sx, int sy) {
      for (int c = 0; c < 3; ++c)
        if (mono) out.at(tx, ty, c) = out.at(sx, sy, 0);
        else if (c == channel) out.at(tx, ty, c) = out.at(sx, sy, c);
    };
    for (int x = 0; x < w; ++x) {
      copy(x, 0, x, 2);
      copy(x, 1, x, 3);
      copy(x, h - 2, x, h - 4);
      copy(x, h - 1, x, h - 3);
    }
    for (int y = 0; y < h; ++y) {
      copy(0, y, 2, y);
      copy(1, y, 3, y);
      copy(w - 2, y, w - 4, y);
      copy(w - 1, y, w - 3, y);
    }
  }
  return out;
}

}  // namespace reference
