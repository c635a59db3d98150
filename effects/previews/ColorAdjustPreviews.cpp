/*
 * Each correction writes a new region of the source's size from the source's pixels. Colour
 * balance, the cyan/magenta/yellow change and the average colour all reduce to three channel
 * offsets. OffsetEveryPixel turns those offsets into one OffsetTable per channel and maps each row
 * through OffsetRow. Gamma maps rows through three engine byte tables, and
 * hue/saturation/luminance calls the hue kernel once per three-byte pixel.
 */
#include "effects/previews/ColorAdjustPreviews.h"

#include "effects/engine/EngineMath.h"
#include "effects/engine/HueKernels.h"
#include "effects/engine/ToneTables.h"

namespace preview {

namespace {

// This rule takes pi as 3.141592654 where the retouch takes 3.14159265358979.
constexpr double kPi = 3.141592654;

Region OffsetEveryPixel(const Region& source, int red, int green, int blue) {
  // The tables are built and passed blue, green, red, matching the stored byte order of each
  // pixel.
  const OffsetTable tb(blue), tg(green), tr(red);
  Region out(source.width, source.height);
  for (int y = 0; y < source.height; ++y) OffsetRow(source.Row(y), out.Row(y), source.width, tb, tg, tr);
  return out;
}

}  // namespace

Region ColorBalance(const Region& source, int red, int green, int blue) {
  return OffsetEveryPixel(source, red, green, blue);
}

Region CmyAdjust(const Region& source, int cyan, int magenta, int yellow) {
  // CmyOffsets converts the three positions into red, green and blue fields, which then go through
  // the same offset path as colour balance.
  const CmyOffsets k(cyan, magenta, yellow);
  return OffsetEveryPixel(source, k.red, k.green, k.blue);
}

Region HueSaturationLuminance(const Region& source, int hue, int saturation, int luminance) {
  Region out(source.width, source.height);
  // The cast to size_t comes before the multiply, so the pixel count is formed in size_t rather
  // than int.
  const size_t count = static_cast<size_t>(source.width) * source.height;
  for (size_t i = 0; i < count; ++i)
    ::hue::ShiftHueStrengthLuminance(source.bgr.data() + 3 * i, out.bgr.data() + 3 * i, hue, saturation, luminance, kPi);
  return out;
}

Region AverageColor(const Region& source, const MeanColor& mean, int red, int green, int blue) {
  // The offset is the target minus the channel's mean, converted to int. If the mean is
  // fractional, the conversion truncates toward zero: a target of 120 and a mean of 100.6 give
  // 19.4, then 19.
  return OffsetEveryPixel(source, static_cast<int>(red - mean.red), static_cast<int>(green - mean.green),
                          static_cast<int>(blue - mean.blue));
}

Region Gamma(const Region& source, int red, int green, int blue) {
  Region out(source.width, source.height);
  // Each slider position is scaled by 0.1 before the table is built; position 22 gives
  // GammaTable(2.2).
  const engine::ByteTable tb = engine::GammaTable(blue * 0.1), tg = engine::GammaTable(green * 0.1),
                          tr = engine::GammaTable(red * 0.1);
  for (int y = 0; y < source.height; ++y) engine::MapBgr(source.Row(y), out.Row(y), source.width, tb, tg, tr);
  return out;
}

}  // namespace preview
