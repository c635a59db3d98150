// History and scratch files: a file the reader refuses (it raises the file
// error) leaves the image byte for byte as it was; one it accepts gives the
// header's size and the file's rows, and no layer of the old size survives
// beside them.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ImageState.h"
#include "model/image/FileException.h"

namespace {

using fuzz::Int32;

// LoadHistoryFile into pixels, LoadHistoryPreview into basePixels.
void CheckLoad(const char* path, const std::uint8_t* data, std::size_t size, bool preview) {
  CQvImage img;
  fuzz::FillImage(img, 7, 5);
  const fuzz::ImageRecord before = fuzz::Record(img);
  BYTE* CQvImage::*target = preview ? &CQvImage::basePixels : &CQvImage::pixels;
  try {
    if (preview)
      img.LoadHistoryPreview(path);
    else
      img.LoadHistoryFile(path);
  } catch (const FileException&) {
    fuzz::Check(fuzz::Record(img) == before, "a refused history file changes nothing");
    return;
  }
  fuzz::Check(size >= 8 && img.width == Int32(data) && img.height == Int32(data + 4), "the size is the header's");
  fuzz::Check(size - 8 == static_cast<std::size_t>(img.LayerBytes()), "the file holds exactly the rows");
  fuzz::Check(std::memcmp(img.*target, data + 8, size - 8) == 0, "the layer is the file's rows");
  fuzz::Check(fuzz::LayersOfOneSize(img, before, target), "no layer of the old size survives");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* path = fuzz::InputPath(data, size);
  CheckLoad(path, data, size, false);
  CheckLoad(path, data, size, true);

  CQvImage probe;
  try {
    const int w = probe.ReadHistoryWidth(path);
    const int h = probe.ReadHistoryHeight(path);
    fuzz::Check(size >= 8 && w == Int32(data) && h == Int32(data + 4), "the header's width and height");
  } catch (const FileException&) {
    fuzz::Check(size < 8, "a header of eight bytes is read");
  }

  // A scratch file is read back only into an image of its own size.
  CQvImage img;
  fuzz::FillImage(img, 3, 2);
  const fuzz::ImageRecord before = fuzz::Record(img);
  try {
    img.LoadBaseFromFile(path);
    fuzz::Check(size == static_cast<std::size_t>(img.LayerBytes()), "a scratch file holds exactly the rows");
    fuzz::Check(std::memcmp(img.basePixels, data, size) == 0, "the base layer is the file's rows");
  } catch (const FileException&) {
    fuzz::Check(fuzz::Record(img) == before, "a refused scratch file changes nothing");
  }
  return 0;
}
