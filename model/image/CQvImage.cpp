// Core of the image: construction, layer copies and frees, the composite.
#include "model/image/CQvImage.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "model/image/ImageKitHandle.h"
#include "model/image/LayerMemory.h"
#include "model/image/RowFrame.h"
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
  std::memcpy(target, source, static_cast<std::size_t>(img.LayerBytes()));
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
  std::memcpy(overPixels, basePixels, static_cast<std::size_t>(LayerBytes()));
}

void CQvImage::FreeBase() { FreeLayer(basePixels); }
void CQvImage::FreeOver() { FreeLayer(overPixels); }
void CQvImage::FreeMask() { FreeLayer(maskPixels); }

void CQvImage::FillBase(BYTE blue, BYTE green, BYTE red) {
  FreeLayer(basePixels);
  basePixels = AllocLayer(true);
  FillLayer(basePixels, width, height, Stride(), blue, green, red);
}

void CQvImage::LightenOver() {
  if (!basePixels) return;  // nothing to lighten from
  if (!overPixels) overPixels = AllocLayer(true);
  const long long stride = Stride();
  const int rowBytes = width * 3;
  for (int row = 0; row < height; ++row) {
    RowFrame frame;
    BYTE* o = overPixels + row * stride;
    const BYTE* b = basePixels + row * stride;
    for (int i = 0; i < rowBytes; ++i) {
      if (b[i] > o[i]) o[i] = b[i];
    }
  }
  overChanged = 1;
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
}  // namespace
#pragma GCC pop_options

void CQvImage::Compose() {
  // Needs all three input layers; without them there is nothing to compose.
  if (!basePixels || !overPixels || !maskPixels) return;
  EnsurePixels();
  const long long stride = Stride();
  const int rowBytes = width * 3;
  for (int row = 0; row < height; ++row) {
    StepProgress();
    const long long off = row * stride;
    const BYTE* b = basePixels + off;
    const BYTE* o = overPixels + off;
    const BYTE* m = maskPixels + off;
    ComposeRow(b, o, m, pixels + off, rowBytes);
  }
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
