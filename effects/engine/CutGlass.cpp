// Cut glass: every row (horizontal) or column (vertical) moves by its own
// shift s = trunc(sin(index) x amplitude), the index taken as radians in
// double precision. A pixel comes from index + s when that is inside the
// picture, else from index - s, else it keeps its value in pixels. Rows count
// from the bottom; one row frame per row. The dialog previews run the same
// rules on their regions (ViewRules.h).
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/ViewRules.h"

namespace {

inline int Shift(int index, int amplitude) {
  return static_cast<int>(std::sin(static_cast<double>(index)) * amplitude);
}

// The source index of index under shift s, or -1 when neither side is inside.
inline int ShiftedSource(int index, int s, int n) {
  const long long up = static_cast<long long>(index) + s, down = static_cast<long long>(index) - s;
  if (up >= 0 && up < n) return static_cast<int>(up);
  if (down >= 0 && down < n) return static_cast<int>(down);
  return -1;
}

}  // namespace

namespace engine {

void CutGlassHorizontal(const PixelView& v, int amplitude, Rows rows) {
  for (int y = 0; y < v.height; ++y) {
    const OptionalRowFrame frame(rows);
    const int source = ShiftedSource(y, Shift(y, amplitude), v.height);
    if (source < 0) continue;
    std::memcpy(v.TargetRow(y), v.SourceRow(source), static_cast<std::size_t>(v.width) * 3);
  }
}

void CutGlassVertical(const PixelView& v, int amplitude, Rows rows) {
  std::vector<int> sources(static_cast<std::size_t>(v.width));
  for (int x = 0; x < v.width; ++x) sources[x] = ShiftedSource(x, Shift(x, amplitude), v.width);
  for (int y = 0; y < v.height; ++y) {
    const OptionalRowFrame frame(rows);
    const BYTE* in = v.SourceRow(y);
    BYTE* out = v.TargetRow(y);
    for (int x = 0; x < v.width; ++x) {
      if (sources[x] < 0) continue;
      const BYTE* p = in + sources[x] * 3LL;
      out[x * 3LL] = p[0];
      out[x * 3LL + 1] = p[1];
      out[x * 3LL + 2] = p[2];
    }
  }
}

}  // namespace engine

void CQvImage::CutGlassHorizontal(int amplitude) {
  if (engine::BeginEffect(*this))
    engine::CutGlassHorizontal(engine::LayerView(*this), amplitude, engine::Rows::Framed);
}

void CQvImage::CutGlassVertical(int amplitude) {
  if (engine::BeginEffect(*this))
    engine::CutGlassVertical(engine::LayerView(*this), amplitude, engine::Rows::Framed);
}
