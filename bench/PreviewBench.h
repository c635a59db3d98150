// Shared set-up of the dialog-preview benchmarks: 6000 x 4000 pictures (of
// random bytes, and photo-like: smooth gradients with a fine texture) and a
// runner that takes a region of the preview frame's size out of the
// picture's middle and computes the preview on it, which is what a slider
// or thumbnail release costs beyond drawing.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <random>

#include "bench/BenchShapes.h"
#include "effects/previews/PreviewRegion.h"
#include "model/image/CQvImage.h"

namespace bench {

inline CQvImage& RandomPicture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(1);
    for (long long i = 0; i < p->LayerBytes(); ++i) p->basePixels[i] = static_cast<BYTE>(gen() >> 7);
    return p;
  }();
  return *img;
}

inline CQvImage& PhotoLikePicture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(2);
    for (int y = 0; y < p->height; ++y) {
      BYTE* row = p->basePixels + y * p->Stride();
      for (int x = 0; x < p->width; ++x) {
        const int texture = (x * 7 + y * 13) % 17 + static_cast<int>(gen() % 9);
        row[3 * x] = static_cast<BYTE>((x * 200 / p->width + texture) % 256);
        row[3 * x + 1] = static_cast<BYTE>((y * 220 / p->height + texture) % 256);
        row[3 * x + 2] = static_cast<BYTE>(((x + y) * 255 / (p->width + p->height) + texture) % 256);
      }
    }
    return p;
  }();
  return *img;
}

using PreviewFn = std::function<preview::Region(const preview::Region&)>;

inline void RunPreview(benchmark::State& state, int w, int h, const PreviewFn& preview,
                       CQvImage& img = RandomPicture()) {
  for (auto _ : state) {
    const preview::Region source =
        preview::ExtractRegion(img.basePixels, img.width, img.height, img.width / 2, img.height / 2, w, h);
    preview::Region out = preview(source);
    benchmark::DoNotOptimize(out.bgr.data());
  }
}

}  // namespace bench
