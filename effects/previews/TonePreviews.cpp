/*
 * Point-operation previews: each maps every byte, or every row, of the region through a table, so
 * row order does not matter.
 */
#include "effects/previews/TonePreviews.h"

#include "effects/engine/EngineMath.h"
#include "effects/engine/GreyRows.h"
#include "effects/engine/ToneTables.h"
#include "model/image/ColorOffsets.h"

namespace preview {

namespace {

// All bytes of all three channels go through the same table.
Region MapEveryByte(const Region& source, const engine::ByteTable& table) {
  Region out(source.width, source.height);
  engine::MapBytes(source.bgr.data(), out.bgr.data(), static_cast<long long>(source.bgr.size()), table);
  return out;
}

}  // namespace

Region Contrast(const Region& source, int p) {
  // p = 0 would give factor 1 and c unchanged, so the copy is skipped.
  if (p == 0) return source;
  // With p = -100 the factor is 255 / 455: 0 maps to trunc(56.04) = 56, and 255 maps to
  // trunc(198.96) = 198. With p = 100 every c up to 100 limits to 0.
  const double factor = 255.0 / static_cast<double>(255 - p - p);
  return MapEveryByte(source, engine::MakeByteTable([&](int c) { return ByteRule(factor * (c - p)); }));
}

Region Brightness(const Region& source, int p) {
  if (p == 0) return source;
  // One offset table serves blue, green and red alike.
  const OffsetTable table(p);
  Region out(source.width, source.height);
  for (int y = 0; y < source.height; ++y) OffsetRow(source.Row(y), out.Row(y), source.width, table, table, table);
  return out;
}

Region Posterize(const Region& source, int levels) {
  // A level count of 0 or below leaves the region as it is instead of building a table.
  if (levels <= 0) return source;
  return MapEveryByte(source, engine::PosterizeTable(levels));
}

Region TwoTone(const Region& source, int threshold) {
  Region out(source.width, source.height);
  for (int y = 0; y < source.height; ++y) engine::TwoToneRowBlueFirst(source.Row(y), out.Row(y), source.width, threshold);
  return out;
}

}  // namespace preview
