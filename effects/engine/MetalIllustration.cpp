// Metal tone and illustration: bytes pass through a wavy tone curve (the
// wave table W, period 73, deepened by the depth k into the tone table E).
// MetalGray greys basePixels in place first, MetalColor maps each channel,
// Illustration blends the curve of the grey picture with the colours by a
// weight out of 255 (in double, truncated). Grey value: (0.11 x blue +
// 0.59 x green) + 0.30 x red in double, stored by the byte rule. The metal
// and liquid dialogs' previews use the same curve and blend (MetalCurve.h).
#include <memory>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GreyRows.h"
#include "effects/engine/MetalCurve.h"
#include "model/image/LayerMemory.h"

namespace engine {

// E[i] = 255 - (q mod 256), q = (255 - W[i]) x k / 10 in integers, with
// W[i] = 219 + p for p = i mod 73 up to 36 and 291 - p beyond.
ByteTable MetalToneTable(int depth) {
  return MakeByteTable([depth](int i) {
    const int p = i % 73;
    const int wave = p <= 36 ? 219 + p : 291 - p;
    const int q = (255 - wave) * depth / 10;
    return static_cast<BYTE>(255 - q % 256);
  });
}

void IllustrationBytes(const BYTE* grey, const BYTE* in, BYTE* out, long long count, const ByteTable& tone,
                       int weight) {
  const int rest = 255 - weight;
  for (long long i = 0; i < count; ++i) {
    const int sum = weight * tone[grey[i]] + rest * in[i];
    // With a weight of 0 .. 255 the value lies in 0 .. 255; the byte rule
    // only matters for weights outside that range.
    out[i] = ByteRule(sum * 0.00392156862745098);
  }
}

}  // namespace engine

namespace {

using engine::MetalToneTable;

struct GreyBlockFree {
  void operator()(BYTE* block) const { layer_memory::FreeBlock(block); }
};

// Writes the grey value of every base pixel of row y into all three bytes of
// the same pixel of target (which may be basePixels itself).
void GreyRow(const CQvImage& img, BYTE* target, int y) {
  engine::GreyRowBlueFirst(engine::RowOf(img.basePixels, img, y), engine::RowOf(target, img, y),
                           img.width);
}

void ToneRows(CQvImage& img, const engine::ByteTable& tone) {
  const long long rowBytes = static_cast<long long>(img.width) * 3;
  engine::RunRowsInParallel(img, [&](int y, int) {
    engine::MapBytes(engine::RowOf(img.basePixels, img, y), engine::RowOf(img.pixels, img, y),
                     rowBytes, tone);
  });
}

}  // namespace

void CQvImage::MetalGray(int depth) {
  if (!engine::BeginEffect(*this)) return;
  // basePixels stays grey after the call; callers that continue on the base
  // work on the grey picture.
  engine::RunRowsInParallel(*this, [&](int y, int) { GreyRow(*this, basePixels, y); });
  ToneRows(*this, MetalToneTable(depth));
}

void CQvImage::MetalColor(int depth) {
  if (!engine::BeginEffect(*this)) return;
  ToneRows(*this, MetalToneTable(depth));
}

void CQvImage::Illustration(int depth, int weight) {
  if (!engine::BeginEffect(*this)) return;
  // The grey picture's rows are all written before they are read, so its
  // block is not zero-filled first: a layer-sized block from the layer
  // allocator (often the spare, already faulted in), its pages otherwise
  // faulted in by the threads that write its rows.
  const std::unique_ptr<BYTE[], GreyBlockFree> grey(
      layer_memory::NewBlock(static_cast<std::size_t>(LayerBytes()), false));
  engine::RunRowsInParallel(*this, [&](int y, int) { GreyRow(*this, grey.get(), y); });

  const engine::ByteTable tone = MetalToneTable(depth);
  const long long rowBytes = static_cast<long long>(width) * 3;
  engine::RunRowsInParallel(*this, [&](int y, int) {
    engine::IllustrationBytes(engine::RowOf(grey.get(), *this, y), engine::RowOf(basePixels, *this, y),
                              engine::RowOf(pixels, *this, y), rowBytes, tone, weight);
  });
}
