// The mask layer's fills, gradients and inversion, and the program's own BMP
// readers for the base, over and mask layers.
//
// Gradients: rows (or columns) counted from the bottom (left); between the
// two limits the value is valueFrom + (valueTo - valueFrom) / (to - from) x
// (r - from) in double precision, quotient first, truncated toward zero.
// Readers: only a regular file is read (a pipe or device is one that cannot
// be opened), and it is read and checked whole first (imagekit/BmpFormat.h);
// a file that cannot be read or is damaged raises FileException, a file of
// another size or bit count gets its message (the size message before any
// other check of the rows), and in every such case the image is left as it
// was. The new layer is built aside and swapped in.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imagekit/BmpFormat.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/LayerMemory.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "platform/ui/Host.h"

namespace {

constexpr const char* kSizeMessage = "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。";
constexpr const char* kFormatMessage = "非対応のファイル形式です。\nファイルを読み込むことができません。";
constexpr const char* kMaskOpenText = "マスクを開く";

BYTE GradientValue(int r, int from, int to, BYTE valueFrom, BYTE valueTo) {
  if (from < to) {
    if (r < from) return valueFrom;
    if (r > to) return valueTo;
  } else {
    if (r < to) return valueTo;
    if (r > from) return valueFrom;
  }
  const double quotient = static_cast<double>(valueTo - valueFrom) /
                          static_cast<double>(static_cast<long long>(to) - from);
  const double v = valueFrom + quotient * static_cast<double>(static_cast<long long>(r) - from);
  return static_cast<BYTE>(static_cast<int>(v));
}

std::unique_ptr<BYTE[]> NewLayer(long long bytes) {
  return std::unique_ptr<BYTE[]>(new BYTE[static_cast<std::size_t>(std::max(bytes, 1LL))]());
}

// Reads and checks a BMP; damaged or unreadable files raise FileException.
// Answers the checked picture with its status (Ok or UnsupportedBits).
bmp::Status ReadChecked(const char* path, bmp::Picture& pic, unsigned acceptedBits) {
  const std::string shown = path ? path : "";
  switch (bmp::ReadBmpFile(path, pic, acceptedBits)) {
    case bmp::Status::CannotOpen:
      throw FileException(shown, "cannot open");
    case bmp::Status::Invalid:
      throw FileException(shown, "not a readable BMP file");
    case bmp::Status::UnsupportedBits:
      return bmp::Status::UnsupportedBits;
    case bmp::Status::Ok:
      break;
  }
  return bmp::Status::Ok;
}

// Fills a zero-filled layer of the picture's size from the file's rows: 24-bit
// rows are copied with their padding, 8-bit rows go through the colour table.
// Runs the row frame before each row when asked.
void FillLayerFromPicture(const bmp::Picture& pic, BYTE* layer, bool rowFrames) {
  const long long stride = RowStride(pic.width);
  for (int row = 0; row < pic.height; ++row) {
    std::optional<RowFrame> frame;
    if (rowFrames) frame.emplace(1);
    BYTE* dst = layer + row * stride;
    if (pic.bitCount == 24)
      std::memcpy(dst, pic.SourceRow(row), static_cast<std::size_t>(stride));
    else
      pic.Row24(row, dst);
  }
}

// The first check the over and mask readers share: a file of the image's
// size. False, after the size message, when the size differs.
bool SizeMatches(const CQvImage& img, const bmp::Picture& pic) {
  if (pic.width == img.width && pic.height == img.height) return true;
  ui::host().MessageBox(kSizeMessage, ui::MB_OK);
  return false;
}

// Reads a file for the over and mask readers. The size its headers declare
// is compared with the image's first, so a file of another size gets the
// size message (and nothing else) whatever its rows; a file that cannot be
// read, or whose headers are not a BMP's, raises FileException, and so does
// one of the image's size whose rows are not all in it. Answers nullopt
// after the size message, else Ok or UnsupportedBits.
std::optional<bmp::Status> ReadOfImageSize(const CQvImage& img, const char* path, bmp::Picture& pic,
                                           unsigned acceptedBits) {
  const std::string shown = path ? path : "";
  const bmp::Status status = bmp::ReadBmpFile(path, pic, acceptedBits);
  if (status == bmp::Status::CannotOpen) throw FileException(shown, "cannot open");
  // The size is filled in once the headers are sound, whatever follows.
  const bool headersSound = pic.width > 0 && pic.height > 0;
  if (!headersSound) throw FileException(shown, "not a readable BMP file");
  if (!SizeMatches(img, pic)) return std::nullopt;
  if (status == bmp::Status::Invalid) throw FileException(shown, "not a readable BMP file");
  return status;
}

// The mask readers' second check, made once the progress controls are up:
// an 8-bit or 24-bit file. False, after the format message, otherwise.
bool DepthSupported(bmp::Status status) {
  if (status == bmp::Status::Ok) return true;
  ui::host().MessageBox(kFormatMessage, ui::MB_OK);
  return false;
}

// Replaces the mask by a zero-filled layer of the image's size.
void NewZeroMask(CQvImage& img) {
  // A present mask has the picture's size: it is cleared in place, so a
  // shortage of memory can never leave the picture without one.
  if (img.maskPixels) {
    const long long bytes = img.LayerBytes();
    if (bytes > 0) layer_memory::ZeroBytes(img.maskPixels, static_cast<std::size_t>(bytes));
    return;
  }
  img.maskPixels = img.AllocLayer(true);
}

void StartMaskProgress(int range) {
  ui::Host& host = ui::host();
  host.ShowProgress();
  host.SetOperationText(kMaskOpenText);
  host.SetProgressRange(0, range);
}

}  // namespace

void CQvImage::FillMask(BYTE value) {
  NewZeroMask(*this);
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) std::memset(maskPixels + row * stride, value, width * 3LL);
  maskChanged = 1;
}

void CQvImage::FillMaskGradientV(int from, int to, BYTE valueFrom, BYTE valueTo) {
  if (from == to) return;
  NewZeroMask(*this);
  const long long stride = Stride();
  for (int row = 0; row < height; ++row)
    std::memset(maskPixels + row * stride, GradientValue(row, from, to, valueFrom, valueTo), width * 3LL);
  maskChanged = 1;
}

void CQvImage::FillMaskGradientH(int from, int to, BYTE valueFrom, BYTE valueTo) {
  if (from == to) return;
  NewZeroMask(*this);
  const long long stride = Stride();
  if (height > 0) {
    for (int x = 0; x < width; ++x)
      std::memset(maskPixels + x * 3LL, GradientValue(x, from, to, valueFrom, valueTo), 3);
    for (int row = 1; row < height; ++row)
      std::memcpy(maskPixels + row * stride, maskPixels, width * 3LL);
  }
  maskChanged = 1;
}

void CQvImage::InvertMask() {
  if (!maskPixels) return;
  const long long stride = Stride();
  // Each row is inverted in place on its own; no frames, so the rows simply
  // run on every thread.
  RunFramedItems(
      0, height, [](int) { return true; },
      [&](int row, int) {
        BYTE* p = maskPixels + row * stride;
        for (long long i = 0; i < width * 3LL; ++i) p[i] = static_cast<BYTE>(255 - p[i]);
      });
  maskChanged = 1;
}

void CQvImage::LoadBmp24(const char* path) {
  bmp::Picture pic;
  if (ReadChecked(path, pic, bmp::kBits24) != bmp::Status::Ok)
    throw FileException(path ? path : "", "not a 24-bit BMP file");

  const long long stride = RowStride(pic.width);
  const long long bytes = stride * pic.height;
  std::unique_ptr<BYTE[]> base = NewLayer(bytes);
  FillLayerFromPicture(pic, base.get(), false);
  std::unique_ptr<BYTE[]> over = NewLayer(bytes);
  for (int row = 0; row < pic.height; ++row) std::memset(over.get() + row * stride, 255, pic.width * 3LL);

  if (pic.width != width || pic.height != height) {
    // The picture's size becomes the image's; a pixels layer of the old
    // size would no longer match it.
    FreeLayer(pixels);
  }
  width = pic.width;
  height = pic.height;
  bytesPerPixel = 3;
  FreeLayer(basePixels);
  basePixels = base.release();
  FreeLayer(overPixels);
  overPixels = over.release();
  FillMask(128);
}

void CQvImage::LoadOverBmp(const char* path) {
  bmp::Picture pic;
  const std::optional<bmp::Status> read = ReadOfImageSize(*this, path, pic, bmp::kBits8 | bmp::kBits24);
  if (!read) return;
  const bmp::Status status = *read;
  // A file of another depth is passed over in silence; the composite is
  // brought up to date all the same.
  if (status == bmp::Status::Ok) {
    std::unique_ptr<BYTE[]> over = NewLayer(LayerBytes());
    FillLayerFromPicture(pic, over.get(), false);
    FreeLayer(overPixels);
    overPixels = over.release();
  }
  if (maskPixels && basePixels && overPixels) Compose();
}

BOOL CQvImage::LoadMaskBmp(const char* path) {
  bmp::Picture pic;
  const std::optional<bmp::Status> status = ReadOfImageSize(*this, path, pic, bmp::kBits8 | bmp::kBits24);
  if (!status) return FALSE;
  StartMaskProgress(height);
  if (!DepthSupported(*status)) return FALSE;
  std::unique_ptr<BYTE[]> mask = NewLayer(LayerBytes());
  FillLayerFromPicture(pic, mask.get(), true);
  FreeLayer(maskPixels);
  maskPixels = mask.release();
  return TRUE;
}

BOOL CQvImage::LoadMask(const char* path, BOOL keepDarker) {
  // There is nothing to merge into without a mask.
  if (!maskPixels) return FALSE;
  bmp::Picture pic;
  const std::optional<bmp::Status> status = ReadOfImageSize(*this, path, pic, bmp::kBits8 | bmp::kBits24);
  if (!status) return FALSE;
  StartMaskProgress(2 * height);
  if (!DepthSupported(*status)) return FALSE;
  std::unique_ptr<BYTE[]> file = NewLayer(LayerBytes());
  FillLayerFromPicture(pic, file.get(), true);
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    RowFrame frame(1);
    BYTE* m = maskPixels + row * stride;
    const BYTE* f = file.get() + row * stride;
    if (keepDarker) {
      for (long long i = 0; i < stride; ++i) m[i] = std::min(m[i], f[i]);
    } else {
      for (long long i = 0; i < stride; ++i) m[i] = std::max(m[i], f[i]);
    }
  }
  return TRUE;
}
