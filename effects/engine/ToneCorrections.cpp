// Tone and colour corrections: levels, gamma, inversion, greyscale,
// posterization and two-tone. Point operations, basePixels to pixels, one
// progress-driven pass (one step per row). Per-byte maps go through 256-entry
// tables built with the same double arithmetic as the per-pixel formula; the
// grey value is (blue x 0.11 + green x 0.59) + red x 0.3 in double.
#include <cmath>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/GreyRows.h"
#include "effects/engine/ToneTables.h"

using engine::ByteTable;

namespace {

// Applies one table to every byte of every pixel, base to pixels.
void MapAllRows(CQvImage& img, const ByteTable& table) {
  const long long rowBytes = static_cast<long long>(img.width) * 3;
  engine::RunRowsInParallel(img, [&](int y, int) {
    engine::MapBytes(engine::RowOf(img.basePixels, img, y), engine::RowOf(img.pixels, img, y),
                     rowBytes, table);
  });
}

}  // namespace

void CQvImage::MapLevels(float outLow, float outHigh, float inLow, float inHigh, int channel) {
  // Equal input limits are moved apart by one so the slope stays finite.
  if (inLow == inHigh) {
    if (inLow == 255.0f)
      inLow = inHigh - 1.0f;
    else
      inHigh = inLow + 1.0f;
  }
  if (!engine::BeginEffect(*this)) return;
  if (channel < 0 || channel > 3) return;

  const double slope = (static_cast<double>(outHigh) - static_cast<double>(outLow)) /
                       (static_cast<double>(inHigh) - static_cast<double>(inLow));
  const ByteTable table = engine::MakeByteTable([&](int v) {
    const float mapped = static_cast<float>((v - static_cast<double>(inLow)) * slope +
                                            static_cast<double>(outLow));
    return ByteRule(static_cast<double>(mapped));
  });
  if (channel == 0) {
    MapAllRows(*this, table);
    return;
  }
  // Channel 1 is red (byte 2), 2 green (byte 1), 3 blue (byte 0); the other
  // bytes of each pixel are left as pixels holds them.
  const int offset = 3 - channel;
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* in = engine::RowOf(basePixels, *this, y) + offset;
    BYTE* out = engine::RowOf(pixels, *this, y) + offset;
    for (int x = 0; x < width; ++x) out[x * 3] = table[in[x * 3]];
  });
}

void CQvImage::CorrectGamma(double red, double green, double blue) {
  if (!engine::BeginEffect(*this)) return;
  const ByteTable blueTable = engine::GammaTable(blue), greenTable = engine::GammaTable(green),
                  redTable = engine::GammaTable(red);
  engine::RunRowsInParallel(*this, [&](int y, int) {
    engine::MapBgr(engine::RowOf(basePixels, *this, y), engine::RowOf(pixels, *this, y), width,
                   blueTable, greenTable, redTable);
  });
}

void CQvImage::Invert() {
  if (!engine::BeginEffect(*this)) return;
  const long long rowBytes = static_cast<long long>(width) * 3;
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    engine::ForByteBlocks(
        in, out, rowBytes,
        [](const BYTE* __restrict a, BYTE* __restrict b, long long) {
          for (int j = 0; j < 16; ++j) b[j] = static_cast<BYTE>(255 - a[j]);
        },
        [](BYTE v, long long) { return static_cast<BYTE>(255 - v); });
  });
}

void CQvImage::ToGrayscale() {
  if (!engine::BeginEffect(*this)) return;
  engine::RunStreamedRows(*this, [&](int y, BYTE* out) {
    engine::GreyRowBlueFirst(engine::RowOf(basePixels, *this, y), out, width);
  });
}

void CQvImage::Posterize(int levels) {
  if (!engine::BeginEffect(*this)) return;
  // No level to map onto (and a division by zero for 0): nothing to write.
  if (levels <= 0) return;
  const ByteTable table = engine::PosterizeTable(levels);
  MapAllRows(*this, table);
}

void CQvImage::TwoTone(int threshold) {
  if (!engine::BeginEffect(*this)) return;
  engine::RunRowsInParallel(*this, [&](int y, int) {
    engine::TwoToneRowBlueFirst(engine::RowOf(basePixels, *this, y),
                                engine::RowOf(pixels, *this, y), width, threshold);
  });
}
