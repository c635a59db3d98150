/*
 * Copies the region, optionally turns it grey, and maps its bytes through the metal tone table of
 * the depth. The molten preview blurs a copy first and writes only the interior into a white
 * region. The illustration preview blends a grey copy with the source.
 */
#include "effects/previews/MetalPreviews.h"

#include "effects/engine/EffectKernels.h"
#include "effects/engine/GreyRows.h"
#include "effects/engine/MetalCurve.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

constexpr int kReach = 5;  // the pyramid's half side, and the white band
// The pyramid's full side, 11; a region narrower or lower than this has no interior and comes back
// all white.
constexpr int kSide = 2 * kReach + 1;

void GreyAll(Region& r) {
  for (int y = 0; y < r.height; ++y) engine::GreyRowBlueFirst(r.Row(y), r.Row(y), r.width);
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
  // The strong blur's passes: the interior blurred in place, the band white.
  Region work = passes > 0 ? ConvolveRepeated(source, kernels::BlurPyramid(kReach), passes) : source;
  const engine::ByteTable curve = engine::MetalToneTable(depth);
  // Only columns kReach .. width - kReach - 1 are written: a 20-pixel-wide region maps 10 pixels
  // per row, leaving 5 white on each side.
  const int count = source.width - 2 * kReach;
  for (int y = kReach; y < source.height - kReach; ++y) {
    if (grey) engine::GreyRowBlueFirst(work.At(kReach, y), work.At(kReach, y), count);
    engine::MapBytes(work.At(kReach, y), out.At(kReach, y), 3LL * count, curve);
  }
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
