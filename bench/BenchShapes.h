// Fixtures shared by the benchmarks: the 6000 x 4000 frame, a concave
// 100-point outline around its centre (radius alternating), so the region,
// cut and drawing benchmarks measure the same polygon, and pictures as an
// opened file leaves them (only the pixels layer).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Types.h"

namespace bench {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

inline std::vector<CPoint> Outline() {
  std::vector<CPoint> pts;
  for (int k = 0; k < 100; ++k) {
    const double a = k * 2.0 * 3.14159265358979 / 100.0;
    const double r = (k % 2 == 0) ? 1900.0 : 1300.0 + 300.0 * std::sin(3.0 * a);
    pts.emplace_back(kWidth / 2 + static_cast<int>(r * 1.4 * std::cos(a)),
                     kHeight / 2 + static_cast<int>(r * std::sin(a)));
  }
  return pts;
}

// A picture of the given size with only its pixels layer, not cleared.
inline CQvImage* NewPicture(int width, int height) {
  auto* image = new CQvImage();
  image->width = width;
  image->height = height;
  image->bytesPerPixel = 3;
  image->pixels = image->AllocLayer(false);
  return image;
}

// Noise in the base layer: byte i is bits 16..23 of the (i + 1)-th number of
// the linear congruential sequence x -> 1103515245 x + 12345 from 12345.
inline void FillBaseWithNoise(CQvImage& img) {
  unsigned state = 12345;
  for (long long i = 0; i < img.LayerBytes(); ++i) {
    state = state * 1103515245u + 12345u;
    img.basePixels[i] = static_cast<BYTE>(state >> 16);
  }
}

// A picture whose byte i is (7 i + i / 4096) mod 256.
inline CQvImage* SawtoothPicture(int width, int height) {
  CQvImage* image = NewPicture(width, height);
  for (long long i = 0; i < image->LayerBytes(); ++i) image->pixels[i] = static_cast<BYTE>(i * 7 + (i >> 12));
  return image;
}

// A photograph-like picture: smooth gradients with a little noise, which
// compresses about as a photograph does. Padding bytes are zero.
inline CQvImage* PhotoPicture(int width, int height) {
  CQvImage* image = NewPicture(width, height);
  std::memset(image->pixels, 0, static_cast<std::size_t>(image->LayerBytes()));
  const long long stride = image->Stride();
  unsigned state = 12345;
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      state = state * 1103515245u + 12345u;
      const int noise = static_cast<int>((state >> 16) & 15) - 8;
      BYTE* p = image->pixels + row * stride + x * 3;
      p[0] = static_cast<BYTE>(std::clamp(x / 24 + noise, 0, 255));
      p[1] = static_cast<BYTE>(std::clamp(row / 16 + noise, 0, 255));
      p[2] = static_cast<BYTE>(std::clamp((x + row) / 40 + noise, 0, 255));
    }
  return image;
}

}  // namespace bench
