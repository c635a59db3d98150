// Fixtures for the effect-operation tests: small images with random base
// bytes (padding included, which no operation may read), a pixels layer
// pre-filled with a marker (so unwritten bytes and padding can be seen), a
// snapshot of the layers for the reference implementations, and a layer
// comparison that names the first differing byte.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "model/image/CQvImage.h"

namespace enginetest {

inline constexpr BYTE kUnwritten = 0x5A;

// Sizes with every padding length (widths 1, 2, 3, 5, 7) and tiny heights.
struct Size {
  int width;
  int height;
};
inline constexpr Size kSizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {5, 2}, {7, 3}, {4, 5}, {13, 11}};
// Widths that reach 16-pixel vector paths, with and without a tail.
inline constexpr Size kVectorSizes[] = {{16, 2}, {37, 3}};

// kSizes followed by kVectorSizes.
inline std::vector<Size> SizesWithVectorWidths() {
  std::vector<Size> all(std::begin(kSizes), std::end(kSizes));
  all.insert(all.end(), std::begin(kVectorSizes), std::end(kVectorSizes));
  return all;
}

// The byte rule written out for the references: above 255 gives 255, below
// 0 (or not a number) gives 0, otherwise truncation toward zero.
inline BYTE RefByteRule(double v) {
  return v > 255.0 ? 255 : !(v >= 0.0) ? 0 : static_cast<BYTE>(static_cast<int>(v));
}

// A copy of one layer, addressed like the image.
struct Layer {
  int width = 0;
  int height = 0;
  long long stride = 0;
  std::vector<BYTE> bytes;

  Layer() = default;
  Layer(const CQvImage& img, const BYTE* layer)
      : width(img.width), height(img.height), stride(img.Stride()),
        bytes(layer, layer + img.LayerBytes()) {}
  BYTE& at(int x, int y, int c) { return bytes[y * stride + x * 3 + c]; }
  BYTE at(int x, int y, int c) const { return bytes[y * stride + x * 3 + c]; }
};

// Fills basePixels with random bytes: a quarter of the pixels grey (equal
// bytes, where the grey sums round differently), some at 0 or 255, the rest
// uniform; the padding gets random bytes too. pixels is allocated and filled
// with kUnwritten unless withPixels is false.
inline void MakeImage(CQvImage& img, int width, int height, unsigned seed, bool withPixels = true) {
  img.width = width;
  img.height = height;
  img.bytesPerPixel = 3;
  CQvImage::FreeLayer(img.basePixels);
  CQvImage::FreeLayer(img.pixels);
  img.basePixels = img.AllocLayer(false);
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 9);
  for (long long i = 0; i < img.LayerBytes(); ++i) img.basePixels[i] = static_cast<BYTE>(byte(gen));
  const long long stride = img.Stride();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      BYTE* p = img.basePixels + y * stride + x * 3;
      const int k = kind(gen);
      if (k < 3) {
        p[0] = p[1] = p[2] = static_cast<BYTE>(byte(gen));
      } else if (k == 3) {
        p[byte(gen) % 3] = byte(gen) % 2 ? 255 : 0;
      }
    }
  }
  if (withPixels) {
    img.pixels = img.AllocLayer(false);
    std::memset(img.pixels, kUnwritten, static_cast<std::size_t>(img.LayerBytes()));
  }
}

// Fills every pixel of basePixels with one colour (blue, green, red).
inline void FillBaseColor(CQvImage& img, BYTE blue, BYTE green, BYTE red) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      BYTE* p = img.basePixels + y * img.Stride() + x * 3;
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
}

// Copies the picture bytes of basePixels into pixels, as the effect commands
// leave it before an operation; the padding of pixels keeps its marker.
inline void CopyBaseToPixels(CQvImage& img) {
  for (int y = 0; y < img.height; ++y)
    for (int i = 0; i < img.width * 3; ++i)
      img.pixels[y * img.Stride() + i] = img.basePixels[y * img.Stride() + i];
}

// Compares a whole layer, padding included, with the expected bytes.
inline ::testing::AssertionResult SameLayer(const Layer& expected, const BYTE* actual) {
  if (!actual) return ::testing::AssertionFailure() << "layer missing";
  for (std::size_t i = 0; i < expected.bytes.size(); ++i) {
    if (expected.bytes[i] != actual[i]) {
      const long long y = static_cast<long long>(i) / expected.stride;
      const long long inRow = static_cast<long long>(i) % expected.stride;
      std::ostringstream where;
      if (inRow >= expected.width * 3LL)
        where << "padding byte " << inRow - expected.width * 3LL;
      else
        where << "x " << inRow / 3 << " channel " << inRow % 3;
      return ::testing::AssertionFailure()
             << expected.width << " x " << expected.height << ": first difference at row " << y
             << ", " << where.str() << ": expected " << int(expected.bytes[i]) << ", got "
             << int(actual[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace enginetest
