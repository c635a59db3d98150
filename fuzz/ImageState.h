// An image with every layer filled, and a byte-for-byte record of it, for
// targets that check a refused file changed nothing.
#pragma once

#include <vector>

#include "model/image/CQvImage.h"

namespace fuzz {

inline void FillImage(CQvImage& img, int width, int height) {
  img.width = width;
  img.height = height;
  img.bytesPerPixel = 3;
  int seed = 0;
  for (BYTE** layer : {&img.basePixels, &img.pixels, &img.overPixels, &img.maskPixels}) {
    CQvImage::FreeLayer(*layer);
    *layer = img.AllocLayer(false);
    for (long long i = 0; i < img.LayerBytes(); ++i) (*layer)[i] = static_cast<BYTE>(i * 7 + seed);
    seed += 50;
  }
}

struct ImageRecord {
  int width = 0, height = 0;
  std::vector<std::vector<BYTE>> layers;
  bool operator==(const ImageRecord&) const = default;
};

inline ImageRecord Record(const CQvImage& img) {
  ImageRecord r{img.width, img.height, {}};
  for (const BYTE* layer : {img.basePixels, img.pixels, img.overPixels, img.maskPixels})
    r.layers.push_back(layer ? std::vector<BYTE>(layer, layer + img.LayerBytes()) : std::vector<BYTE>());
  return r;
}

// Every layer present has the image's size (the records were taken with it).
inline bool LayersOfOneSize(const CQvImage& img, const ImageRecord& before, BYTE* CQvImage::*loaded) {
  if (img.width == before.width && img.height == before.height) return true;
  for (BYTE* CQvImage::*layer : {&CQvImage::basePixels, &CQvImage::pixels, &CQvImage::overPixels,
                                 &CQvImage::maskPixels})
    if (layer != loaded && img.*layer) return false;
  return true;
}

}  // namespace fuzz
