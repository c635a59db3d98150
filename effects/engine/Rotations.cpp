// Rotations by 90 and 180 degrees and the three half mirrors.
//
// Input basePixels, output pixels, one row frame per output row, bottom row
// first. The 90-degree rotations swap width and height and reallocate pixels
// zero-filled before the loop; basePixels keeps the old size and stride.
// Every output byte is a copy of an input byte: no arithmetic on channels.
// The half mirrors copy a pixel from the mirrored place where column and
// stored row differ in parity and keep it where they agree.
#include <cstring>

#include "effects/engine/EffectFrame.h"

namespace {

// Output rows are written in bands of this many rows so that the input, read
// column-wise, is fetched a whole cache line at a time.
constexpr int kBand = 32;

inline void CopyPixel(BYTE* to, const BYTE* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Shared by both quarter turns. Output row r, column c takes the input pixel
// at row inputRow(r, c), column inputColumn(r, c), where one of the two
// depends only on r and the other only on c. The row frames of a band are
// taken before the band is written, so the progress still advances once per
// output row.
template <bool Clockwise>
void QuarterTurn(CQvImage& img) {
  if (!img.basePixels) return;
  const int oldWidth = img.width;
  const int oldHeight = img.height;
  const long long oldStride = RowStride(oldWidth);
  img.width = oldHeight;
  img.height = oldWidth;
  CQvImage::FreeLayer(img.pixels);
  img.pixels = img.AllocLayer(true);
  const long long newStride = img.Stride();
  const BYTE* in = img.basePixels;
  BYTE* out = img.pixels;

  for (int band = 0; band < oldWidth; band += kBand) {
    const int bandEnd = std::min(oldWidth, band + kBand);
    for (int r = band; r < bandEnd; ++r) RowFrame frame;
    // Output row r reads input column (W - 1 - r) clockwise, column r
    // counter-clockwise; the band's input columns are contiguous.
    const int firstColumn = Clockwise ? oldWidth - bandEnd : band;
    const int bandRows = bandEnd - band;
    for (int c = 0; c < oldHeight; ++c) {
      const int inputRow = Clockwise ? c : oldHeight - 1 - c;
      const BYTE* src = in + inputRow * oldStride + firstColumn * 3LL;
      BYTE* dst = out + band * newStride + c * 3LL;
      if (Clockwise) {
        // Input columns run right to left as output rows go up.
        for (int k = 0; k < bandRows; ++k) CopyPixel(dst + k * newStride, src + (bandRows - 1 - k) * 3);
      } else {
        for (int k = 0; k < bandRows; ++k) CopyPixel(dst + k * newStride, src + k * 3);
      }
    }
  }
}

// The half mirrors: same parity stays, other parity comes from the mirrored
// column (horizontal) and/or the mirrored row (vertical).
template <bool MirrorColumns, bool MirrorRows>
void HalfMirror(CQvImage& img) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const int h = img.height;
  const long long stride = img.Stride();
  engine::RunRows(img, [&](int r) {
    const BYTE* same = img.basePixels + r * stride;
    const BYTE* mirrored = img.basePixels + (MirrorRows ? h - 1 - r : r) * stride;
    BYTE* dst = img.pixels + r * stride;
    for (int c = 0; c < w; ++c) {
      const bool stays = ((c ^ r) & 1) == 0;
      const BYTE* src = stays ? same + c * 3 : mirrored + (MirrorColumns ? w - 1 - c : c) * 3;
      CopyPixel(dst + c * 3, src);
    }
  });
}

}  // namespace

void CQvImage::RotateClockwise90() { QuarterTurn<true>(*this); }

void CQvImage::RotateCounterClockwise90() { QuarterTurn<false>(*this); }

void CQvImage::Rotate180() {
  if (!engine::BeginEffect(*this)) return;
  const long long stride = Stride();
  engine::RunRows(*this, [&](int r) {
    const BYTE* src = basePixels + (height - 1 - r) * stride + (width - 1) * 3LL;
    BYTE* dst = pixels + r * stride;
    for (int c = 0; c < width; ++c, dst += 3, src -= 3) CopyPixel(dst, src);
  });
}

void CQvImage::MirrorHalfHorizontal() { HalfMirror<true, false>(*this); }

void CQvImage::MirrorHalfVertical() { HalfMirror<false, true>(*this); }

void CQvImage::MirrorHalfBoth() { HalfMirror<true, true>(*this); }
