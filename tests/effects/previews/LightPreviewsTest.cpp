// The light dialogs' previews: the light diffusions against the dialogs'
// computation written out (every offset of the square tested, extended
// precision, the region's edges), their difference from the operations, and
// the light-source dialog's lights and frame.
#include "effects/previews/LightPreviews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::RandomRegion;
using previewtest::Same;

namespace {

constexpr double kPi = 3.14159265358979;

// Whether the screen offset (dx, dy) lies on the line of the slider angle.
bool OnLine(int degrees, int dx, int dy) {
  const double theta = -degrees * kPi * 0.005555555555555556;
  if (std::fabs(theta) <= kPi * 0.25) return dy == static_cast<int>(dx * std::tan(theta));
  return dx == static_cast<int>(dy * std::tan(kPi * 0.5 - theta));
}

// The glow as the dialogs describe it, offset by offset.
Region GlowReference(const Region& s, int r, int t, const std::vector<int>& degrees, bool disc) {
  Region out = s;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const BYTE* src = s.At(x, y);
      if (src[0] < t && src[1] < t && src[2] < t) continue;
      for (int c = 0; c < 3; ++c)
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            bool shape = disc;
            for (int a : degrees) shape = shape || OnLine(a, dx, dy);
            if (!shape) continue;
            if (x + dx < 0 || x + dx >= s.width || y + dy < 0 || y + dy >= s.height) continue;
            if (dx * dx + dy * dy >= r * r) continue;
            const long double d = std::sqrt(static_cast<long double>(dx * dx + dy * dy));
            const long double rr = r;
            const int v = static_cast<int>((rr - d) * (src[c] / rr) + d * (s.At(x + dx, y + dy)[c] / rr));
            BYTE& target = out.At(x + dx, y + dy)[c];
            if (v > target) target = static_cast<BYTE>(v);
          }
    }
  return out;
}

// Random pixels, a few of them bright, so that some glow at every threshold.
Region Highlights(int w, int h, unsigned seed) {
  Region r = RandomRegion(w, h, seed);
  for (size_t i = 0; i < r.bgr.size(); ++i)
    if ((i * 7 + seed) % 11 == 0) r.bgr[i] = static_cast<BYTE>(250 + i % 6);
  return r;
}

class CountingProgress : public preview::RowProgress {
 public:
  void StepRow() override { ++rows; }
  int rows = 0;
};

}  // namespace

TEST(LightPreviews, GlowsMatchTheirComputationWrittenOut) {
  struct Shape {
    const char* name;
    std::vector<int> degrees;
    bool disc;
  };
  const Shape shapes[] = {{"cloud", {}, true},          {"line 0", {0}, false},
                          {"line 45", {45}, false},      {"line -90", {-90}, false},
                          {"line 30", {30}, false},      {"cross", {45, -45}, false},
                          {"snow", {-30, 30, 90}, false}};
  const previewtest::Size sizes[] = {{1, 1}, {3, 1}, {1, 3}, {7, 5}, {23, 17}};
  unsigned seed = 0;
  for (const Shape& shape : shapes)
    for (const auto& size : sizes)
      for (int r : {1, 2, 5, 9})
        for (int t : {0, 128, 250, 255}) {
          const Region s = Highlights(size.width, size.height, ++seed);
          CountingProgress progress;
          const Region got = shape.disc ? preview::LightCloud(s, r, t, &progress)
                                        : preview::LightLines(s, r, shape.degrees, t, &progress);
          EXPECT_TRUE(Same(GlowReference(s, r, t, shape.degrees, shape.disc), got))
              << shape.name << " r " << r << " t " << t;
          EXPECT_EQ(progress.rows, size.height);
        }
}

// At +45 degrees the line rises to the right on screen through the pixels
// (1, 0), (2, -1), (3, -2): the tangent of -45 degrees comes out just above
// -1. Radius 1 leaves the region as it is.
TEST(LightPreviews, LineAt45DegreesAndRadiusOne) {
  Region s(9, 9);
  s.At(4, 4)[0] = s.At(4, 4)[1] = s.At(4, 4)[2] = 255;
  const Region out = preview::LightLines(s, 5, std::vector<int>{45}, 255);
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (out.At(x, y)[0] && (x != 4 || y != 4)) lit.push_back({x - 4, y - 4});
  const std::vector<std::pair<int, int>> expected = {{3, -2}, {2, -1}, {-1, 0}, {1, 0}, {-2, 1}, {-3, 2}};
  EXPECT_EQ(lit, expected);
  // (1, 0) at distance 1 of 5: trunc(4 x 51) = 204.
  EXPECT_EQ(out.At(5, 4)[2], 204);

  const Region busy = RandomRegion(12, 10, 3);
  EXPECT_TRUE(Same(busy, preview::LightCloud(busy, 1, 0)));
  EXPECT_TRUE(Same(busy, preview::LightLines(busy, 1, std::vector<int>{-30, 30, 90}, 0)));
}

// The dialogs compute in extended precision, the operations in double: with
// radius 5, a source of 6 two rows above a pixel of 1 offers it exactly 4
// (3 x 6 / 5 + 2 x 1 / 5), which extended precision keeps and double
// precision truncates to 3. A bright pixel outside the region casts no glow.
TEST(LightPreviews, ExtendedPrecisionAndTheRegionsEdgesDifferFromTheOperation) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  Region s(1, 3);
  for (int c = 0; c < 3; ++c) {
    s.At(0, 0)[c] = 6;
    s.At(0, 2)[c] = 1;
  }
  EXPECT_EQ(preview::LightCloud(s, 5, 6).At(0, 2)[0], 4);
  CQvImage img;
  previewtest::PictureOfRows(img, s);
  img.LightCloud(5, 6);
  EXPECT_EQ(previewtest::RowsOfPixels(img).At(0, 2)[0], 3);

  Region dark(6, 4);
  EXPECT_TRUE(Same(dark, preview::LightCloud(dark, 20, 255)));
}

namespace {

// The light as the dialog describes it, x from the left and y up from the
// bottom row.
Region LightReference(const Region& p, int cx, int cy, int c, int d, COLORREF colour, bool cross) {
  Region out = p;
  const int light[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  for (int row = 0; row < p.height; ++row)
    for (int x = 0; x < p.width; ++x) {
      const long long dx = x - cx, dy = (p.height - 1 - row) - cy;
      const double u = cross ? std::sqrt(static_cast<double>(std::llabs(dx * dx - dy * dy)))
                             : std::sqrt(static_cast<double>(dx * dx + dy * dy));
      BYTE* px = out.At(x, row);
      for (int k = 0; k < 3; ++k) {
        if (u < d) px[k] = static_cast<BYTE>(light[k]);
        else if (u < c) px[k] = static_cast<BYTE>(static_cast<int>(px[k] * (u - d) / (c - d) + light[k] * (c - u) / (c - d)));
      }
    }
  return out;
}

}  // namespace

TEST(LightPreviews, LightsAndFrameOnTheDialogsPicture) {
  const Region p = RandomRegion(37, 29, 5);
  const struct {
    int cx, cy, c, d;
  } cases[] = {{18, 14, 20, 3}, {0, 0, 40, 0}, {-5, 40, 30, 10}, {10, 5, 4, 7}};
  for (const auto& k : cases) {
    EXPECT_TRUE(Same(LightReference(p, k.cx, k.cy, k.c, k.d, 0x00336699, false),
                           preview::LightSphere(p, k.cx, k.cy, k.c, k.d, 0x00336699)));
    EXPECT_TRUE(Same(LightReference(p, k.cx, k.cy, k.c, k.d, 0x00FFFFFF, true),
                           preview::LightCrossLaser(p, k.cx, k.cy, k.c, k.d, 0x00FFFFFF)));
  }
  // The sphere's centre sits on the bottom row, counted up.
  const Region lit = preview::LightSphere(Region(5, 5), 2, 0, 0, 1, 0x00FFFFFF);
  EXPECT_EQ(lit.At(2, 4)[0], 255);
  EXPECT_EQ(lit.At(2, 0)[0], 0);

  // Width 1 paints the left column and the bottom row only; 0 nothing; the
  // right and top bands are one narrower than the left and bottom ones.
  const Region black(6, 5);
  const Region one = preview::PictureFrame(black, 1, 0x000000FF);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(one.At(x, y)[2], (x == 0 || y == 4) ? 255 : 0) << x << ", " << y;
  EXPECT_TRUE(Same(black, preview::PictureFrame(black, 0, 0x000000FF)));
  const Region two = preview::PictureFrame(black, 2, 0x000000FF);
  EXPECT_EQ(two.At(1, 2)[2], 255);
  EXPECT_EQ(two.At(4, 2)[2], 0);
  EXPECT_EQ(two.At(5, 2)[2], 255);
  EXPECT_EQ(two.At(2, 3)[2], 255);
  EXPECT_EQ(two.At(2, 1)[2], 0);
  EXPECT_EQ(two.At(2, 0)[2], 255);
}
