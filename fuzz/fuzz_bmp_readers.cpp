// The program's own BMP readers: the picture into the base layer, and the
// over and mask layers of an image of the file's declared size. A file
// refused (by the file error or an answer of FALSE) leaves the image byte
// for byte as it was; one accepted keeps every layer at the image's size.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ImageState.h"
#include "model/image/FileException.h"

namespace {

using fuzz::Int32;

bool AllPixelBytes(const CQvImage& img, const BYTE* layer, BYTE value) {
  for (int row = 0; row < img.height; ++row)
    for (int i = 0; i < img.width * 3; ++i)
      if (layer[row * img.Stride() + i] != value) return false;
  return true;
}

// The size the header declares, when small enough to make an image of it,
// so the readers get past their size test; else a size they refuse.
void DeclaredSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  width = height = 4;
  if (size < 26) return;
  const long long w = Int32(data + 18);
  const long long h = Int32(data + 22) < 0 ? -static_cast<long long>(Int32(data + 22)) : Int32(data + 22);
  if (w > 0 && w <= 64 && h > 0 && h <= 64) {
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }
}

// Runs one reader on an image with every layer filled; `changes` names the
// layers the reader may replace (and, for the over layer, the composite).
template <typename Read>
void CheckReader(int width, int height, Read read, std::initializer_list<BYTE* CQvImage::*> changes) {
  CQvImage img;
  fuzz::FillImage(img, width, height);
  const fuzz::ImageRecord before = fuzz::Record(img);
  bool accepted = false;
  try {
    accepted = read(img);
  } catch (const FileException&) {
  }
  const fuzz::ImageRecord after = fuzz::Record(img);
  if (!accepted) {
    fuzz::Check(after == before, "a refused file changes nothing");
    return;
  }
  fuzz::Check(img.width == width && img.height == height, "the image keeps its size");
  BYTE* CQvImage::* const all[] = {&CQvImage::basePixels, &CQvImage::pixels, &CQvImage::overPixels,
                                  &CQvImage::maskPixels};
  for (int i = 0; i < 4; ++i) {
    fuzz::Check(img.*all[i] != nullptr, "every layer is still there");
    bool mayChange = false;
    for (BYTE* CQvImage::*c : changes) mayChange = mayChange || c == all[i];
    if (!mayChange) fuzz::Check(after.layers[i] == before.layers[i], "other layers are untouched");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* path = fuzz::InputPath(data, size);

  // Into a new image: the picture in the base layer, a white over layer and
  // a half mask, every layer of the file's size.
  CQvImage fresh;
  bool read = false;
  try {
    fresh.LoadBmp24(path);
    read = true;
  } catch (const FileException&) {
  }
  if (read) {
    fuzz::Check(fresh.width > 0 && fresh.height > 0 && fresh.basePixels && fresh.overPixels && fresh.maskPixels,
                "a read picture has its three layers");
    fuzz::Check(AllPixelBytes(fresh, fresh.overPixels, 255), "the over layer is white");
    fuzz::Check(AllPixelBytes(fresh, fresh.maskPixels, 128), "the mask is half and half");
  } else {
    fuzz::Check(fresh.width == 0 && !fresh.basePixels && !fresh.overPixels && !fresh.maskPixels,
                "a refused file leaves the new image empty");
  }

  int width = 0, height = 0;
  DeclaredSize(data, size, width, height);
  // The over reader answers nothing: a file of another size or depth
  // leaves the over layer, a good one replaces it and the composite.
  CheckReader(width, height, [&](CQvImage& img) {
    img.LoadOverBmp(path);
    return true;
  }, {&CQvImage::overPixels, &CQvImage::pixels});
  CheckReader(width, height, [&](CQvImage& img) { return img.LoadMaskBmp(path) != FALSE; },
              {&CQvImage::maskPixels});
  const BOOL keepDarker = size > 0 && (data[size - 1] & 1);
  CheckReader(width, height, [&](CQvImage& img) { return img.LoadMask(path, keepDarker) != FALSE; },
              {&CQvImage::maskPixels});
  return 0;
}
