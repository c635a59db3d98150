// Fixtures for the preview tests: random regions (a quarter of the pixels
// grey, where the grey sums round differently, some channels at 0 or 255),
// a picture whose stored rows are a region's rows in memory order, and a
// comparison that names the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "effects/previews/PreviewRegion.h"
#include "model/image/CQvImage.h"

namespace previewtest {

struct Size {
  int width;
  int height;
};

inline preview::Region RandomRegion(int width, int height, unsigned seed) {
  preview::Region r(width, height);
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 9);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = r.At(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(byte(gen));
      const int k = kind(gen);
      if (k < 3) p[0] = p[1] = p[2] = static_cast<BYTE>(byte(gen));
      if (k == 3) p[byte(gen) % 3] = byte(gen) % 2 ? 255 : 0;
    }
  return r;
}

// A picture whose stored row y (counted from the bottom) is the region's
// row y, in basePixels and in pixels, as an effect command leaves it.
inline void PictureOfRows(CQvImage& img, const preview::Region& rows) {
  img.width = rows.width;
  img.height = rows.height;
  img.bytesPerPixel = 3;
  img.basePixels = img.AllocLayer(true);
  img.pixels = img.AllocLayer(true);
  for (int y = 0; y < rows.height; ++y) {
    std::memcpy(img.basePixels + y * img.Stride(), rows.Row(y), rows.width * 3);
    std::memcpy(img.pixels + y * img.Stride(), rows.Row(y), rows.width * 3);
  }
}

// The pixels layer's stored rows in memory order, as a region.
inline preview::Region RowsOfPixels(const CQvImage& img) {
  preview::Region r(img.width, img.height);
  for (int y = 0; y < img.height; ++y) std::memcpy(r.Row(y), img.pixels + y * img.Stride(), img.width * 3);
  return r;
}

inline ::testing::AssertionResult SameRegion(const preview::Region& expected, const preview::Region& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                         << expected.width << " x " << expected.height;
  for (size_t i = 0; i < expected.bgr.size(); ++i)
    if (expected.bgr[i] != actual.bgr[i]) {
      const size_t pixel = i / 3;
      return ::testing::AssertionFailure()
             << expected.width << " x " << expected.height << ": first difference at x "
             << pixel % expected.width << ", y " << pixel / expected.width << ", channel " << i % 3
             << ": expected " << int(expected.bgr[i]) << ", got " << int(actual.bgr[i]);
    }
  return ::testing::AssertionSuccess();
}

}  // namespace previewtest
