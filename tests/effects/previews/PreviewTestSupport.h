// Fixtures for the preview tests: random regions, the engine run on a
// picture made of a region's pixels (so a preview can be compared with the
// full effect where the two share their arithmetic), and a region comparison
// that names the first differing byte.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "effects/previews/PreviewRegion.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"

namespace previewtest {

// Random bytes with some flat patches, so both smooth and busy neighbourhoods occur.
inline preview::Region RandomRegion(int width, int height, unsigned seed) {
  preview::Region r(width, height);
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 5);
  for (size_t i = 0; i < r.bgr.size(); i += 3) {
    const BYTE v = static_cast<BYTE>(byte(gen));
    const bool grey = kind(gen) == 0;
    for (int c = 0; c < 3; ++c) r.bgr[i + c] = grey ? v : static_cast<BYTE>(byte(gen));
  }
  return r;
}

// A picture whose basePixels and pixels both hold the region, as an effect
// command leaves them: its stored row y (counted from the bottom) is the
// region's row y, so an operation run on it and a preview run on the region
// visit the same rows in the same memory order; or, with topRowOnTop, the
// region's row height - 1 - y, so the region shows as the picture.
inline void PictureOfRows(CQvImage& img, const preview::Region& rows, bool topRowOnTop = false) {
  img.width = rows.width;
  img.height = rows.height;
  img.bytesPerPixel = 3;
  img.basePixels = img.AllocLayer(true);
  img.pixels = img.AllocLayer(true);
  for (int y = 0; y < rows.height; ++y) {
    const long long stored = topRowOnTop ? rows.height - 1 - y : y;
    std::memcpy(img.basePixels + stored * img.Stride(), rows.Row(y), static_cast<size_t>(rows.width) * 3);
    std::memcpy(img.pixels + stored * img.Stride(), rows.Row(y), static_cast<size_t>(rows.width) * 3);
  }
}

// The engine operation run on a picture whose base layer and pixels hold the
// region (its top row the picture's top row), as an effect command leaves
// them; returns the pixels layer in screen order. The test host answers the
// operation's progress and cancel checks.
inline preview::Region OnEngine(const preview::Region& region, const std::function<void(CQvImage&)>& op) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  CQvImage img;
  PictureOfRows(img, region, true);
  op(img);
  return preview::ExtractRegion(img.pixels, img.width, img.height, 0, 0, img.width, img.height);
}

// The pixels layer's stored rows in memory order, as a region.
inline preview::Region RowsOfPixels(const CQvImage& img) {
  preview::Region r(img.width, img.height);
  for (int y = 0; y < img.height; ++y)
    std::memcpy(r.Row(y), img.pixels + y * img.Stride(), static_cast<size_t>(img.width) * 3);
  return r;
}

struct Size {
  int width;
  int height;
};

// Compares the pixels of the two regions inside the box [x0, x1) x [y0, y1).
inline ::testing::AssertionResult SameIn(const preview::Region& expected, const preview::Region& actual,
                                         int x0, int y0, int x1, int y1) {
  if (expected.width != actual.width || expected.height != actual.height)
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (expected.At(x, y)[c] != actual.At(x, y)[c])
          return ::testing::AssertionFailure()
                 << expected.width << " x " << expected.height << ": first difference at (" << x << ", "
                 << y << ") channel " << c << ": expected " << int(expected.At(x, y)[c]) << ", got "
                 << int(actual.At(x, y)[c]);
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Same(const preview::Region& expected, const preview::Region& actual) {
  return SameIn(expected, actual, 0, 0, expected.width, expected.height);
}

// True when every pixel outside the box [x0, x1) x [y0, y1) is white.
inline ::testing::AssertionResult WhiteOutside(const preview::Region& r, int x0, int y0, int x1, int y1) {
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
      for (int c = 0; c < 3; ++c)
        if (r.At(x, y)[c] != 255)
          return ::testing::AssertionFailure() << "not white at (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace previewtest
