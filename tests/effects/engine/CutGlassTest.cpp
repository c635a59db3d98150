/*
 * Compares CutGlassHorizontal and CutGlassVertical with a reference that shifts each row or column
 * by sin(index) times the amplitude, truncated. If that lands outside, the reference tries the
 * opposite shift, and if both land outside the line is left as it was. The test also checks one
 * progress step per row and a worked shift of row 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

Layer CutGlassReference(const Layer& in, Layer out, bool horizontal, int amplitude) {
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const int index = horizontal ? y : x, n = horizontal ? in.height : in.width;
      // The index is used directly as an angle in radians. Row 1 gives sin(1) ≈ 0.841.
      const int s = static_cast<int>(std::sin(static_cast<double>(index)) * amplitude);
      int source = -1;
      if (index + s >= 0 && index + s < n)
        source = index + s;
      else if (index - s >= 0 && index - s < n)
        source = index - s;
      // When neither shift lands inside, out keeps the pixels it started with.
      if (source < 0) continue;
      for (int k = 0; k < 3; ++k) out.at(x, y, k) = horizontal ? in.at(x, source, k) : in.at(source, y, k);
    }
  return out;
}

TEST(CutGlass, MatchesReferenceAndWorkedShifts) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  for (bool horizontal : {true, false})
    for (int amplitude : {2, 10, 37, 300})
      for (const auto& size : {enginetest::Size{1, 1}, {7, 3}, {13, 11}, {40, 33}}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 3u + amplitude);
        const Layer in(img, img.basePixels);
        const Layer expected = CutGlassReference(in, Layer(img, img.pixels), horizontal, amplitude);
        const int before = host.GetProgressPos();
        horizontal ? img.CutGlassHorizontal(amplitude) : img.CutGlassVertical(amplitude);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << horizontal << " amplitude " << amplitude;
        // Progress rises by the height in both directions.
        EXPECT_EQ(host.GetProgressPos() - before, size.height);
      }
  // Row 1 moves by trunc(0.84147 x 10) = 8 rows at the default amplitude.
  CQvImage img;
  MakeImage(img, 2, 12, 4);
  const Layer in(img, img.basePixels);
  img.CutGlassHorizontal(10);
  // Row 1 shifts by +8, so it copies stored row 9. 12 rows leave room, since 1 + 8 is below 12.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(img.pixels[1 * img.Stride() + k], in.bytes[9 * in.stride + k]);
  // sin(0) is 0, so row 0 copies itself.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(img.pixels[k], in.bytes[k]) << "row 0 never moves";
}

}  // namespace
