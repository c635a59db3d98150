#include "effects/previews/MetalPreviews.h"

#include <algorithm>

#include "effects/engine/EffectKernels.h"
#include "effects/engine/GreyRows.h"
#include "effects/engine/MetalCurve.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

constexpr int kReach = 5;  // the pyramid's half side, and the white band
constexpr int kSide = 2 * kReach + 1;

void GreyAll(Region& r) {
  for (int y = 0; y < r.height; ++y) engine::GreyRowBlueFirst(r.Row(y), r.Row(y), r.width);
}

// One in-place pass over the interior: a pixel's window holds the blurred
// values of the rows above it and of the five pixels to its left, the
// unblurred values elsewhere. The rows above and below the pixel's own are
// summed for a whole row at once; the own row is added pixel by pixel, as
// the pixels to the left are blurred.
void BlurInPlace(Region& r, const short* k) {
  const int w = r.width, h = r.height;
  const int count = (w - 2 * kReach) * 3;
  std::vector<int> sums(static_cast<size_t>(count));
  for (int y = kReach; y < h - kReach; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int ky = 0; ky < kSide; ++ky) {
      if (ky == kReach) continue;
      const BYTE* row = r.Row(y - kReach + ky);
      for (int kx = 0; kx < kSide; ++kx) {
        const int weight = k[ky * kSide + kx];
        const BYTE* in = row + kx * 3;
        for (int i = 0; i < count; ++i) sums[i] += weight * in[i];
      }
    }
    const short* centre = k + kReach * kSide;
    BYTE* own = r.Row(y);
    for (int i = 0; i < count; ++i) {
      int sum = sums[i];
      for (int kx = 0; kx < kSide; ++kx) sum += centre[kx] * own[i + kx * 3];
      own[i + kReach * 3] = static_cast<BYTE>(std::clamp(sum / 472, 0, 255));
    }
  }
}

}  // namespace

Region Metal(const Region& source, int depth, bool grey) {
  Region out = source;
  if (grey) GreyAll(out);
  const engine::ByteTable curve = engine::MetalToneTable(depth);
  engine::MapBytes(out.bgr.data(), out.bgr.data(), static_cast<long long>(out.bgr.size()), curve);
  return out;
}

Region MoltenMetal(const Region& source, int passes, int depth, bool grey) {
  Region out = WhiteLike(source);
  if (source.width < kSide || source.height < kSide) return out;
  Region work = source;
  const kernels::Kernel pyramid = kernels::BlurPyramid(kReach);
  for (int pass = 0; pass < passes; ++pass) BlurInPlace(work, pyramid.Data());
  if (grey) GreyAll(work);
  const engine::ByteTable curve = engine::MetalToneTable(depth);
  const long long count = (source.width - 2 * kReach) * 3LL;
  for (int y = kReach; y < source.height - kReach; ++y)
    engine::MapBytes(work.At(kReach, y), out.At(kReach, y), count, curve);
  return out;
}

Region Illustration(const Region& source, int weight, int depth) {
  Region grey = source;
  GreyAll(grey);
  Region out(source.width, source.height);
  engine::IllustrationBytes(grey.bgr.data(), source.bgr.data(), out.bgr.data(),
                            static_cast<long long>(source.bgr.size()), engine::MetalToneTable(depth), weight);
  return out;
}

}  // namespace preview
