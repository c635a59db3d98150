// Button relief and picture frame: bands along the four edges. Distances to
// the edges count from 0 at the edge pixel (left x, right W - 1 - x, bottom
// the stored row y, top H - 1 - y); a pixel is in a band when its distance is
// below the band width. Every pixel of pixels is written: band pixels get
// the band's change (button, integers limited to 0 .. 255) or colour
// (frame), the rest a copy of basePixels. One pass, one step per row, the
// rows computed on every core.
#include <algorithm>
#include <vector>

#include "effects/engine/BandCores.h"
#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"

namespace {

// The change of the button relief at (x, y): the first rule that applies,
// corners first (split on the diagonal, the very corner pixel going to the
// side band), then the single bands.
int ButtonChange(int dL, int dR, int dB, int dT, int n, int side, int top) {
  const int left = side, right = -side, upper = top, lower = -top;
  if (dL < n && dB < n) return (dL < dB || (dL == 0 && dB == 0)) ? left : lower;
  if (dR < n && dT < n) return (dR < dT || (dR == 0 && dT == 0)) ? right : upper;
  if (dL < n && dT < n) return (dL < dT || (dL == 0 && dT == 0)) ? left : upper;
  if (dR < n && dB < n) return (dR < dB || (dR == 0 && dB == 0)) ? right : lower;
  if (dL < n) return left;
  if (dT < n) return upper;
  if (dB < n) return lower;
  if (dR < n) return right;
  return 0;
}

}  // namespace

namespace engine {

ButtonReliefRows::ButtonReliefRows(const PixelView& planes, int height, int side, int top, int farEdgeStart)
    : p_(planes), n_(height), side_(side), top_(top), farStart_(farEdgeStart),
      change_(static_cast<std::size_t>(std::max(planes.width, 0))) {}

void ButtonReliefRows::operator()(int y) {
  const BYTE* in = p_.SourceRow(y);
  BYTE* out = p_.TargetRow(y);
  const int width = p_.width;
  const int dB = y, dT = p_.height - 1 - y + farStart_;
  for (int x = 0; x < width; ++x) change_[x] = ButtonChange(x, width - 1 - x + farStart_, dB, dT, n_, side_, top_);
  for (int x = 0; x < width; ++x, in += 3, out += 3) {
    const int k = change_[x];
    out[0] = ClampAdd(in[0], k);
    out[1] = ClampAdd(in[1], k);
    out[2] = ClampAdd(in[2], k);
  }
}

}  // namespace engine

void CQvImage::ButtonRelief(int buttonHeight, int sideBrightness, int topBrightness) {
  if (!engine::BeginEffect(*this)) return;
  // Each thread keeps its own row of changes.
  const engine::ButtonReliefRows rows(engine::LayerView(*this), buttonHeight, sideBrightness, topBrightness, 0);
  std::vector<engine::ButtonReliefRows> copies(static_cast<std::size_t>(engine::Slots()), rows);
  engine::RunRowsInParallel(*this, [&](int y, int slot) { copies[static_cast<std::size_t>(slot)](y); });
}

void CQvImage::PictureFrame(int frameWidth, BYTE red, BYTE green, BYTE blue) {
  if (!engine::BeginEffect(*this)) return;
  const int n = frameWidth;
  engine::RunRowsInParallel(*this, [&](int y, int) {
    const BYTE* in = engine::RowOf(basePixels, *this, y);
    BYTE* out = engine::RowOf(pixels, *this, y);
    const bool rowInBand = y < n || height - 1 - y < n;
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      if (rowInBand || x < n || width - 1 - x < n) {
        out[0] = blue;
        out[1] = green;
        out[2] = red;
      } else {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
  });
}
