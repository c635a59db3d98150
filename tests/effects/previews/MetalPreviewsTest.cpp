// The metal and liquid dialogs' previews: metal and illustration against
// their operations on the region's picture, the curve's documented levels,
// and the molten-metal preview against its in-place blur written out.
#include "effects/previews/MetalPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::RandomRegion;
using previewtest::Same;

namespace {

const struct {
  int width, height;
} kSizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {10, 11}, {11, 10}, {11, 11}, {33, 29}};

// The curve written out: 255 - (distance to the nearest of 36, 109, 182,
// 255) x d / 10.
int Curve(int v, int d) {
  int a = 255;
  for (int peak : {36, 109, 182, 255}) a = std::min(a, std::abs(v - peak));
  return 255 - a * d / 10;
}

BYTE Grey(const BYTE* p) {
  const double y = 0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2];
  return y > 255 ? 255 : y < 0 ? 0 : static_cast<BYTE>(static_cast<int>(y));
}

// The molten metal as the dialog describes it: white output, passes of the
// pyramid written back into the source at once, the grey, the curve.
Region MoltenReference(const Region& s, int passes, int d, bool grey) {
  static const int K[11][11] = {
      {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1}, {2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2}, {2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2},
      {3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3}, {3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3}, {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3},
      {3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3}, {3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3}, {2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2},
      {2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2}, {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1}};
  Region src = s;
  Region out(s.width, s.height);
  std::fill(out.bgr.begin(), out.bgr.end(), BYTE{255});
  for (int p = 0; p < passes; ++p)
    for (int y = 5; y <= s.height - 6; ++y)
      for (int x = 5; x <= s.width - 6; ++x)
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int r = 0; r < 11; ++r)
            for (int k = 0; k < 11; ++k) sum += K[r][k] * src.At(x - 5 + k, y - 5 + r)[c];
          src.At(x, y)[c] = out.At(x, y)[c] = static_cast<BYTE>(std::clamp(sum / 472, 0, 255));
        }
  if (grey)
    for (size_t i = 0; i < src.bgr.size(); i += 3) src.bgr[i] = src.bgr[i + 1] = src.bgr[i + 2] = Grey(&src.bgr[i]);
  for (int y = 5; y <= s.height - 6; ++y)
    for (int x = 5; x <= s.width - 6; ++x)
      for (int c = 0; c < 3; ++c) out.At(x, y)[c] = static_cast<BYTE>(Curve(src.At(x, y)[c], d));
  return out;
}

}  // namespace

// Metal and illustration repeat their operations on the region, with no
// edge band.
TEST(MetalPreviews, MetalAndIllustrationAreTheirOperationsOnTheRegion) {
  for (const auto& size : kSizes)
    for (int d : {10, 50, 70}) {
      const Region s = RandomRegion(size.width, size.height, size.width * 5u + d);
      EXPECT_TRUE(Same(previewtest::OnEngine(s, [d](CQvImage& i) { i.MetalColor(d); }), preview::Metal(s, d, false)));
      EXPECT_TRUE(Same(previewtest::OnEngine(s, [d](CQvImage& i) { i.MetalGray(d); }), preview::Metal(s, d, true)));
      for (int weight : {31, 100, 150})
        EXPECT_TRUE(Same(previewtest::OnEngine(s, [&](CQvImage& i) { i.Illustration(d, weight); }),
                               preview::Illustration(s, weight, d)));
    }
}

// The peaks stay white for every gloss; the levels 36 from every peak fall
// to 255 - 36 d / 10 (3 at depth 70); the grey mode gives equal channels.
TEST(MetalPreviews, CurveLevels) {
  Region s(256, 1);
  for (int v = 0; v < 256; ++v) s.At(v, 0)[0] = s.At(v, 0)[1] = s.At(v, 0)[2] = static_cast<BYTE>(v);
  for (int d : {10, 70}) {
    const Region out = preview::Metal(s, d, false);
    for (int v = 0; v < 256; ++v) EXPECT_EQ(out.At(v, 0)[0], Curve(v, d)) << v;
    for (int v : {36, 109, 182, 255}) EXPECT_EQ(out.At(v, 0)[1], 255);
    for (int v : {0, 72, 73, 145, 146, 218, 219}) EXPECT_EQ(out.At(v, 0)[2], 255 - 36 * d / 10);
  }
  const Region grey = preview::Metal(RandomRegion(9, 7, 4), 70, true);
  for (size_t i = 0; i < grey.bgr.size(); i += 3) {
    EXPECT_EQ(grey.bgr[i], grey.bgr[i + 1]);
    EXPECT_EQ(grey.bgr[i], grey.bgr[i + 2]);
  }
}

// Regions narrower or lower than 11 pixels show white.
TEST(MetalPreviews, MoltenMetalMatchesItsInPlaceBlurWrittenOut) {
  for (const auto& size : kSizes)
    for (int passes : {1, 2, 5})
      for (bool grey : {false, true}) {
        const Region s = RandomRegion(size.width, size.height, size.height * 3u + passes);
        const Region got = preview::MoltenMetal(s, passes, 70 - 10 * passes, grey);
        EXPECT_TRUE(Same(MoltenReference(s, passes, 70 - 10 * passes, grey), got))
            << size.width << " x " << size.height << " passes " << passes << " grey " << grey;
        if (size.width < 11 || size.height < 11) {
          EXPECT_TRUE(previewtest::WhiteOutside(got, 0, 0, 0, 0));
        }
      }
}
