// Core of the image: construction, layer copies and frees, the composite.
// Whole-layer copies, fills, the composite and the over layer's lightening
// treat every row on its own, so they run on the row pool's threads.
#include "model/image/CQvImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "model/image/ImageKitHandle.h"
#include "model/image/LayerMemory.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "model/image/RowPool.h"
#include "platform/ui/Host.h"

namespace imagekit_handle {
namespace {
FreeFunction g_free = nullptr;
}
void SetFreeFunction(FreeFunction fn) { g_free = fn; }
void Free(void* handle) {
  if (handle && g_free) g_free(handle);
}
}  // namespace imagekit_handle

namespace {

// Sets every pixel of a width x height layer of 24-bit rows to one colour.
void FillLayer(BYTE* layer, int width, int height, long long stride, BYTE blue, BYTE green, BYTE red) {
  for (int row = 0; row < height; ++row) {
    BYTE* p = layer + row * stride;
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}

// Copies a whole layer of the image's size (LayerMemory.h: on every thread,
// each taking whole pages of the target, so a fresh target's page faults run
// side by side too). The bytes are those of one memcpy of the layer.
void CopyLayer(const CQvImage& img, const BYTE* source, BYTE* target) {
  const long long bytes = img.LayerBytes();
  if (bytes > 0) layer_memory::CopyBytes(target, source, static_cast<std::size_t>(bytes));
}

// Rows per item of a layer-wide fill: about one 2 MB page of the layer, so
// the threads seldom touch one fresh page together.
int RowsPerBand(long long stride) { return static_cast<int>(std::max(1LL, (2LL << 20) / std::max(1LL, stride))); }

}  // namespace

CQvImage::CQvImage() = default;

CQvImage::CQvImage(int w, int h, BYTE red, BYTE green, BYTE blue) {
  width = w;
  height = h;
  bytesPerPixel = 3;
  basePixels = AllocLayer(true);
  FillLayer(basePixels, width, height, Stride(), blue, green, red);
  name = "ベタ画像";
}

CQvImage::~CQvImage() {
  FreeLayer(maskPixels);
  FreeLayer(basePixels);
  ReleaseDib();
  FreeLayer(pixels);
  FreeLayer(overPixels);
}

BYTE* CQvImage::AllocLayer(bool zeroFill) const {
  const long long bytes = LayerBytes();
  // Always hand out a real block, so a 0-row image still has its layer.
  return layer_memory::NewBlock(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, zeroFill);
}

void CQvImage::FreeLayer(BYTE*& layer) {
  if (layer && !layer_memory::ReleaseAdopted(layer)) layer_memory::FreeBlock(layer);
  layer = nullptr;
}

void CQvImage::EnsurePixels() {
  if (!pixels) pixels = AllocLayer(true);
}

void CQvImage::ReleaseDib() {
  if (dibHandle) {
    imagekit_handle::Free(dibHandle);
    dibHandle = nullptr;
  }
}

namespace {
// Copies the whole source layer into the target, allocating the target when
// it is missing; every layer has the image's size, so an existing target is
// written over (a fresh block would be faulted in page by page again).
void ReplaceCopy(const CQvImage& img, const BYTE* source, BYTE*& target) {
  if (!source || source == target) return;
  if (!target) target = img.AllocLayer(false);
  CopyLayer(img, source, target);
}
}  // namespace

void CQvImage::BackupPixels() { ReplaceCopy(*this, pixels, basePixels); }
void CQvImage::OverToBase() { ReplaceCopy(*this, overPixels, basePixels); }
void CQvImage::RestoreFromOver() { ReplaceCopy(*this, overPixels, pixels); }
void CQvImage::SnapshotOver() { ReplaceCopy(*this, pixels, overPixels); }
void CQvImage::PixelsToMask() { ReplaceCopy(*this, pixels, maskPixels); }

void CQvImage::BaseToOver() {
  if (!basePixels) return;
  if (!overPixels) overPixels = AllocLayer(false);
  CopyLayer(*this, basePixels, overPixels);
}

void CQvImage::FreeBase() { FreeLayer(basePixels); }
void CQvImage::FreeOver() { FreeLayer(overPixels); }
void CQvImage::FreeMask() { FreeLayer(maskPixels); }

void CQvImage::FillBase(BYTE blue, BYTE green, BYTE red) {
  FreeLayer(basePixels);
  if (LayerBytes() <= 0) {
    basePixels = AllocLayer(true);
    return;
  }
  // Every byte of the fresh layer is written once: the pixels with the colour
  // and the padding at the end of each row with zero, the bytes a zero-filled
  // block filled row by row holds. The bands run on every thread.
  basePixels = AllocLayer(false);
  const long long stride = Stride();
  const long long rowBytes = width * 3LL;
  const int bandRows = RowsPerBand(stride);
  RowPool::Shared().ForEach(0, (height + bandRows - 1) / bandRows, [&](int band, int) {
    const int first = band * bandRows;
    const int rows = std::min(bandRows, height - first);
    BYTE* layer = basePixels + first * stride;
    FillLayer(layer, width, rows, stride, blue, green, red);
    for (int row = 0; row < rows; ++row) std::memset(layer + row * stride + rowBytes, 0, stride - rowBytes);
  });
}

// One row of the composite. The weighted sum is at most 255 x 255, so it fits
// 16 bits, and the loop runs on the vector units (built for AVX2 and for the
// baseline, the better one chosen at load).
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
namespace {
__attribute__((target_clones("avx2", "default")))
void ComposeRow(const BYTE* __restrict b, const BYTE* __restrict o, const BYTE* __restrict m,
                BYTE* __restrict out, int count) {
  for (int i = 0; i < count; ++i) {
    const uint16_t mask = m[i];
    const uint16_t sum = static_cast<uint16_t>(b[i] * (255 - mask) + o[i] * mask);
    out[i] = static_cast<BYTE>(sum / 255);
  }
}

// One row of the over layer lightened by the base: each byte keeps the larger
// of the two.
__attribute__((target_clones("avx2", "default")))
void LightenRow(const BYTE* b, BYTE* o, int count) {
  for (int i = 0; i < count; ++i) o[i] = b[i] > o[i] ? b[i] : o[i];
}
}  // namespace
#pragma GCC pop_options

void CQvImage::LightenOver() {
  if (!basePixels) return;  // nothing to lighten from
  if (!overPixels) overPixels = AllocLayer(true);
  const long long stride = Stride();
  const int rowBytes = width * 3;
  // Each row reads its own row of base and over and writes only its own row
  // of over, so the rows run on every thread, the row frames kept in order
  // on the calling thread.
  RunFramedItems(
      0, height,
      [](int) {
        RowFrame frame;
        return true;
      },
      [&](int row, int) { LightenRow(basePixels + row * stride, overPixels + row * stride, rowBytes); });
  overChanged = 1;
}

void CQvImage::Compose() {
  // Needs all three input layers; without them there is nothing to compose.
  if (!basePixels || !overPixels || !maskPixels) return;
  EnsurePixels();
  const long long stride = Stride();
  const int rowBytes = width * 3;
  // Rows are independent (each reads the three input layers, writes its own
  // row of pixels): they run on every thread, the steps kept in row order.
  RunFramedItems(
      0, height,
      [](int) {
        StepProgress();
        return true;
      },
      [&](int row, int) {
        const long long off = row * stride;
        ComposeRow(basePixels + off, overPixels + off, maskPixels + off, pixels + off, rowBytes);
      });
}

void CQvImage::CountHistogram(int red[256], int green[256], int blue[256]) {
  if (!pixels) Compose();
  for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = 0;
  if (!pixels) return;
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    const BYTE* p = pixels + row * stride;
    for (int x = 0; x < width; ++x, p += 3) {
      ++blue[p[0]];
      ++green[p[1]];
      ++red[p[2]];
    }
  }
}

void CQvImage::ComputeMeanColor() {
  meanRed = meanGreen = meanBlue = 0.0;
  if (!pixels || width <= 0 || height <= 0) return;
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    ui::host().PumpMessages();
    const BYTE* p = pixels + row * stride;
    for (int x = 0; x < width; ++x, p += 3) {
      meanBlue += p[0];
      meanGreen += p[1];
      meanRed += p[2];
    }
  }
  const double count = static_cast<double>(width) * height;
  meanRed /= count;
  meanGreen /= count;
  meanBlue /= count;
}
