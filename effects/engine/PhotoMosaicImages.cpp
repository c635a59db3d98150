// The photo mosaic's picture operations: the area shrink of a material to
// the tile size, the bilinear resample of tiles and of the background, the
// tint toward a colour and the linear remap of one channel.
//
// All read the pixels layer (rows bottom-up) and drain pending messages
// before each row; none tests the processing flag. The resamplings share the
// resize's cores (ResampleCores.h) and write a fresh layer of the new size;
// the tint and the remap copy the picture into basePixels first, as every
// colour operation does. The tint adds one shift per channel with saturation
// (TintMap, Tint.h; a table per channel for strengths outside 0 .. 100); the
// remap maps each byte through a table, in single precision (its
// parameters' type) with a double scale.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/engine/BilinearRows.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/ResampleCores.h"
#include "effects/engine/SizeChange.h"
#include "effects/engine/Tint.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"

namespace {

// Calls rowFn(y, out) for every row of a fresh width x height layer while the
// old pixels layer is read through `in`; then only that layer remains. Nothing
// happens without pixels or when the new layer cannot be held.
template <class Body>
void Resample(CQvImage& img, int width, int height, Body&& body) {
  if (!img.pixels || img.width < 1 || img.height < 1) return;
  BYTE* layer = engine::AllocSizedLayer(width, height);
  if (!layer) return;
  BYTE* old = img.pixels;
  const int oldWidth = img.width, oldHeight = img.height;
  const long long oldStride = img.Stride();
  img.pixels = nullptr;
  engine::InstallSizedLayer(img, layer, width, height);
  body(static_cast<const BYTE*>(old), oldWidth, oldHeight, oldStride,
       engine::ResampleScales(oldWidth, oldHeight, width, height));
  CQvImage::FreeLayer(old);
  engine::FinishSizeChange(img);
  img.bytesPerPixel = 3;
}

engine::ChannelSums SumChannels(const CQvImage& img, const BYTE* layer) {
  engine::ChannelSums sums;
  const long long stride = img.Stride();
  for (int y = 0; y < img.height; ++y) {
    ui::host().PumpMessages();
    engine::AddRowSums(layer + y * stride, img.width, sums);
  }
  return sums;
}

// source (basePixels, or pixels itself) through one table per channel into
// pixels, row by row.
void MapPicture(CQvImage& img, const BYTE* source, const engine::ByteTable& blue, const engine::ByteTable& green,
                const engine::ByteTable& red) {
  const long long stride = img.Stride();
  for (int y = 0; y < img.height; ++y) {
    ui::host().PumpMessages();
    engine::MapBgr(source + y * stride, img.pixels + y * stride, img.width, blue, green, red);
  }
}

const engine::ByteTable kIdentity = engine::MakeByteTable([](int v) { return static_cast<BYTE>(v); });

}  // namespace

void CQvImage::ShrinkTo(int newWidth, int newHeight) {
  Resample(*this, newWidth, newHeight,
           [&](const BYTE* in, int w0, int h0, long long inStride, const engine::ResampleScales& s) {
    // Boxes of at least one pixel, so a size that is no shrink divides by no
    // zero; for a shrink they are trunc(1 / scale) pixels as the rule has it.
    const engine::BoxColumns columns = engine::AreaBoxColumns(w0, newWidth, s.sx, 1);
    const auto every = [](const BYTE*) { return true; };
    const BYTE none[3] = {0, 0, 0};
    const long long stride = Stride();
    for (int y = 0; y < newHeight; ++y) {
      StepProgress();
      ui::host().PumpMessages();
      engine::AverageBoxRow(in, inStride, engine::AreaBoxRows(y, h0, s.sy, 1), columns, pixels + y * stride,
                            every, none);
    }
  });
}

void CQvImage::EnlargeTo(int newWidth, int newHeight) {
  Resample(*this, newWidth, newHeight,
           [&](const BYTE* in, int w0, int h0, long long inStride, const engine::ResampleScales& s) {
    const engine::BilinearRows rows(w0, newWidth, s.sx);
    const long long stride = Stride();
    // Rows are independent: the calling thread drains messages before each,
    // every core computes them.
    RunFramedItems(0, newHeight, [](int) {
      ui::host().PumpMessages();
      return true;
    }, [&](int y, int) { rows.Row(in, inStride, h0, s.sy, y, pixels + y * stride); });
  });
}

void CQvImage::TintToward(COLORREF target, int strength) {
  if (!pixels || width < 1 || height < 1) return;
  BackupPixels();
  const engine::TintMap tint(SumChannels(*this, basePixels), static_cast<std::int64_t>(width) * height, target,
                             strength);
  const long long stride = Stride();
  for (int y = 0; y < height; ++y) {
    ui::host().PumpMessages();
    tint.Row(basePixels + y * stride, pixels + y * stride, width);
  }
}

int CQvImage::MapChannelLevels(float outLow, float outHigh, float inLow, float inHigh, int channel, int strength) {
  // The copy the map reads; a picture without pixels is mapped from a
  // zero-filled layer made for it (any base layer is left alone then).
  const bool hadPixels = pixels != nullptr;
  BackupPixels();
  // Equal input limits are moved apart by one so the slope stays finite.
  if (inLow == inHigh) {
    if (inLow == 255.0f)
      inLow = inHigh - 1.0f;
    else
      inHigh = inLow + 1.0f;
  }
  if (!hadPixels) pixels = AllocLayer(true);
  if (channel < 1 || channel > 3) return 0;
  const float k = (outHigh - outLow) / (inHigh - inLow);
  const engine::ByteTable mapped = engine::MakeByteTable([&](int v) {
    const float linear = outLow + k * (static_cast<float>(v) - inLow);
    const float mixed =
        static_cast<float>(strength) * linear + static_cast<float>(static_cast<long long>(100 - strength) * v);
    return ByteRule(0.01 * static_cast<double>(mixed));
  });
  // Channel 1 is the third byte (red), 2 the second, 3 the first (blue).
  MapPicture(*this, hadPixels ? basePixels : pixels, channel == 3 ? mapped : kIdentity, channel == 2 ? mapped : kIdentity,
             channel == 1 ? mapped : kIdentity);
  return 0;
}

namespace engine {

// A long row adds byte j of each run of 48 (16 pixels) to lane j, so the
// lanes add up on the vector units (lane j belongs to channel j % 3); a lane
// takes one byte of 16 pixels, so a row of fewer than 2^32 / 255 x 16 pixels
// fits 32 bits. A short row (a tile) is added pixel by pixel, which costs
// less than filling and emptying the lanes.
void AddRowSums(const BYTE* p, int width, ChannelSums& sums) {
  constexpr int kLanes = 48;
  const long long rowBytes = 3LL * width;
  if (rowBytes < 10 * kLanes) {
    std::uint32_t a = 0, b = 0, c = 0;
    for (int x = 0; x < width; ++x, p += 3) {
      a += p[0];
      b += p[1];
      c += p[2];
    }
    sums.first += a;
    sums.second += b;
    sums.third += c;
    return;
  }
  std::uint32_t lanes[kLanes] = {};
  long long i = 0;
  for (; i + kLanes <= rowBytes; i += kLanes)
    for (int j = 0; j < kLanes; ++j) lanes[j] += p[i + j];
  for (int j = 0; i < rowBytes; ++i, ++j) lanes[j] += p[i];
  for (int j = 0; j < kLanes; j += 3) {
    sums.first += lanes[j];
    sums.second += lanes[j + 1];
    sums.third += lanes[j + 2];
  }
}

TintMap::TintMap(const ChannelSums& sums, std::int64_t pixels, COLORREF target, int strength) {
  // Integer means, rounded down; the difference of each channel to the target.
  const int d[3] = {static_cast<int>((target >> 16) & 0xFF) - static_cast<int>(sums.first / pixels),
                    static_cast<int>((target >> 8) & 0xFF) - static_cast<int>(sums.second / pixels),
                    static_cast<int>(target & 0xFF) - static_cast<int>(sums.third / pixels)};
  if (strength < 0 || strength > 100) {
    auto tables = std::make_shared<std::array<ByteTable, 3>>();
    for (int c = 0; c < 3; ++c)
      (*tables)[static_cast<std::size_t>(c)] = MakeByteTable([&](int v) {
        const long long mixed =
            static_cast<long long>(strength) * (v + d[c]) + static_cast<long long>(100 - strength) * v;
        return ByteRule(HundredthTruncated(mixed));
      });
    tables_ = std::move(tables);
    return;
  }
  for (int c = 0; c < 3; ++c) {
    // floor(s d / 100), rounded toward minus infinity for either sign.
    const int sd = strength * d[c];
    shift_[static_cast<std::size_t>(c)] = sd >= 0 ? sd / 100 : -((-sd + 99) / 100);
  }
  for (int phase = 0; phase < 3; ++phase)
    for (int j = 0; j < 16; ++j) {
      const int shift = shift_[static_cast<std::size_t>((phase + j) % 3)];
      up_[phase][j] = static_cast<BYTE>(shift > 0 ? shift : 0);
      down_[phase][j] = static_cast<BYTE>(shift < 0 ? -shift : 0);
    }
}

void TintMap::Row(const BYTE* in, BYTE* out, int width) const {
  if (tables_) {
    MapBgr(in, out, width, (*tables_)[0], (*tables_)[1], (*tables_)[2]);
    return;
  }
  const long long count = 3LL * width;
  long long i = 0;
#if defined(__SSE2__)
  const auto block = [&](long long at) {
    const int phase = static_cast<int>(at % 3);
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    x = _mm_adds_epu8(x, _mm_load_si128(reinterpret_cast<const __m128i*>(up_[phase])));
    x = _mm_subs_epu8(x, _mm_load_si128(reinterpret_cast<const __m128i*>(down_[phase])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), x);
  };
  for (; i + 16 <= count; i += 16) block(i);
  // The last bytes as one more block ending at the row's end, which writes
  // some bytes again with the same values; not in place, where they would be
  // shifted twice.
  if (i < count && i >= 16 && in != out) {
    block(count - 16);
    return;
  }
#endif
  for (; i < count; ++i) out[i] = ByteRule(in[i] + shift_[static_cast<std::size_t>(i % 3)]);
}

}  // namespace engine
