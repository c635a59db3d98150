// Colour stripes and density colour filters: one colour laid on single
// pixels in a fixed pattern of the column c and stored row r (row 0 is the
// bottom row), every other pixel copied from basePixels. Stripes colour odd
// rows or odd columns; the filters colour three pixels in four (c or r odd),
// one in four (both odd) or one in two (same parity). The colour is a
// COLORREF written as blue, green, red; padding bytes are never touched. One
// progress step per row; no arithmetic on channel values.
#include <cstring>

#include "effects/engine/EffectFrame.h"
#include "model/image/CQvImage.h"

namespace {

// Which pixels of a row take the colour: none, every pixel, the odd columns
// or the even columns.
enum class RowPattern { None, All, OddColumns, EvenColumns };

template <class PatternOf>
void LayColor(CQvImage& img, COLORREF color, PatternOf patternOf) {
  if (!engine::BeginEffect(img)) return;
  const BYTE bgr[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  const int w = img.width;
  engine::RunRowsInParallel(img, [&](int y, int) {
    const BYTE* base = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(img.pixels, img, y);
    const RowPattern pattern = patternOf(y);
    if (pattern != RowPattern::All) std::memmove(out, base, static_cast<std::size_t>(w) * 3);
    if (pattern == RowPattern::None) return;
    const int first = pattern == RowPattern::OddColumns ? 1 : 0;
    const int step = pattern == RowPattern::All ? 1 : 2;
    for (int x = first; x < w; x += step) {
      BYTE* p = out + x * 3;
      p[0] = bgr[0];
      p[1] = bgr[1];
      p[2] = bgr[2];
    }
  });
}

}  // namespace

void CQvImage::ColorStripesHorizontal(COLORREF color) {
  LayColor(*this, color, [](int y) { return y % 2 ? RowPattern::All : RowPattern::None; });
}

void CQvImage::ColorStripesVertical(COLORREF color) {
  LayColor(*this, color, [](int) { return RowPattern::OddColumns; });
}

void CQvImage::ColorFilterHigh(COLORREF color) {
  LayColor(*this, color, [](int y) { return y % 2 ? RowPattern::All : RowPattern::OddColumns; });
}

void CQvImage::ColorFilterLow(COLORREF color) {
  LayColor(*this, color, [](int y) { return y % 2 ? RowPattern::OddColumns : RowPattern::None; });
}

void CQvImage::ColorFilterMedium(COLORREF color) {
  LayColor(*this, color,
           [](int y) { return y % 2 ? RowPattern::OddColumns : RowPattern::EvenColumns; });
}
