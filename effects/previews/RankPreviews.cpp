// Neighbourhood previews (RankPreviews.h) on the engine's rank cores, fed
// the region in the engine's row order (RegionRows.h).
#include "effects/previews/RankPreviews.h"

#include <vector>

#include "effects/engine/RankWindow.h"
#include "effects/engine/RetouchMedianRules.h"
#include "effects/engine/ShapeExtremes.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

// rowFn(own, medians, out) for every row of the region, with the medians of
// the window of the radius.
template <class RowFn>
Region MedianRows(const Region& source, int radius, RowFn&& rowFn) {
  // An empty region is answered as it is, before StoredRow0 is used, because StoredRow0 needs at
  // least one row.
  if (source.Empty()) return source;
  // A negative radius becomes 0, a 1 x 1 window whose median is the pixel itself.
  if (radius < 0) radius = 0;
  const int side = 2 * radius + 1;
  const long long stride = StoredStride(source);
  // The rank asked for is the middle of the side * side values. Radius 1 gives side 3 and rank (9
  // - 1) / 2 = 4, the fifth of nine.
  engine::RankWindow window(StoredRow0(source), stride, source.width, source.height, radius,
                            (side * side - 1) / 2);
  Region out(source.width, source.height);
  std::vector<BYTE> medians(static_cast<size_t>(source.width) * 3);
  for (int y = 0; y < source.height; ++y) {
    window.Row(y, medians.data());
    // Rows are handed over in the engine's order. StoredRow0 plus y times the negative stride
    // makes y = 0 the region's bottom row, for both source and out.
    rowFn(StoredRow0(source) + y * stride, medians.data(), StoredRow0(out) + y * stride);
  }
  return out;
}

}  // namespace

Region BrightnessExtremes(const Region& source, int radius, int shape, bool maximum) {
  if (source.Empty()) return source;
  Region out(source.width, source.height);
  // When the engine's core refuses the shape, the source is answered unchanged.
  if (!engine::ShapeExtremes(StoredView(source, out), radius, shape, maximum, engine::Rows::Plain))
    return source;
  return out;
}

Region RetouchMedian(const Region& source, int radius, int strength) {
  const std::vector<BYTE> rule = engine::MedianPullTable(strength, engine::MedianPull::Offset);
  const int count = source.width * 3;
  return MedianRows(source, radius, [&](const BYTE* own, const BYTE* medians, BYTE* out) {
    // The rule is a square table indexed by median * 256 + own value. It has one row per median,
    // holding the pulled value for each own value.
    for (int i = 0; i < count; ++i) out[i] = rule[medians[i] * 256 + own[i]];
  });
}

Region RetouchNoiseRemoval(const Region& source, int radius, int threshold) {
  const int count = source.width * 3;
  return MedianRows(source, radius, [&](const BYTE* own, const BYTE* medians, BYTE* out) {
    for (int i = 0; i < count; i += 3) {
      // A flagged pixel takes all three medians together. Otherwise its own three bytes are
      // copied.
      const BYTE* from = engine::IsNoiseOutlier(own + i, medians + i, threshold) ? medians + i : own + i;
      out[i] = from[0];
      out[i + 1] = from[1];
      out[i + 2] = from[2];
    }
  });
}

}  // namespace preview
