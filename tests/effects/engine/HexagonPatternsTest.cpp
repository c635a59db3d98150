// Disc, sphere and raised hexagon patterns against a reading that tests each
// hexagon's box pixel by pixel with PtInRegion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/engine/HexLattice.h"
#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/MosaicReferences.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

enum Kind { Disc, Sphere, Raised };

// Parameters shared by the three kinds. Disc reads only spacing and ratio, and Raised ignores
// light and the background colour.
struct Args {
  int spacing, shade, brightness;
  double ratio;
  int light;
};

// Background for pixels outside the disc or sphere, written blue first by Reference.
constexpr BYTE kRed = 10, kGreen = 200, kBlue = 77;

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Builds the expected pixels cell by cell over the lattice: two passes over alternate rows, taking
// every third column, with a hexagon of six lattice points per cell. Only the members of each cell
// are written, so pixels in no cell keep what the layer held.
Layer Reference(const CQvImage& img, Kind kind, const Args& a) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  const engine::HexLattice t(a.spacing, img.width, img.height);
  const int n = t.Columns() - 3, m = t.Rows() - 2;
  const double threshold = a.spacing * a.ratio;
  // The pass order is kept because a pixel in two cells ends with the later cell's value, and
  // Raised adds onto whatever is already there.
  for (int p = 0; p < 2; ++p)
    for (int r = p; r < m; r += 2)
      for (int i = p; i < n + 1; i += 3) {
        const std::vector<CPoint> v = {t.T(r, i), t.Lf(r, i), t.T(r + 2, i), t.T(r + 2, i + 1),
                                       t.Rt(r, i + 1), t.T(r, i + 1)};
        const std::vector<CPoint> members = mosaicref::Members(
            v, t.Lf(r, i).x, t.T(r, i).y, t.Rt(r, i + 1).x, t.T(r + 2, i).y, img.width, img.height);
        // Cells with no member pixel are skipped before the averages, which would otherwise divide
        // by a count of zero.
        if (members.empty()) continue;
        int sx = 0, sy = 0;
        for (const CPoint& q : v) sx += q.x, sy += q.y;
        // The centre is the integer mean of the six vertices, truncated.
        const int cx = sx / 6, cy = sy / 6;
        // Light 0 is the centre. Lights 1 to 6 are the truncated centroids of the triangles the
        // centre forms with each pair of adjacent vertices.
        const CPoint light[7] = {
            {cx, cy},
            {(cx + t.T(r + 2, i).x + t.Lf(r, i).x) / 3, (cy + t.T(r + 2, i).y + t.Lf(r, i).y) / 3},
            {(cx + t.T(r + 2, i).x + t.T(r + 2, i + 1).x) / 3, (cy + t.T(r + 2, i).y + t.T(r + 2, i + 1).y) / 3},
            {(cx + t.T(r + 2, i + 1).x + t.Rt(r, i + 1).x) / 3, (cy + t.T(r + 2, i + 1).y + t.Rt(r, i + 1).y) / 3},
            {(cx + t.Rt(r, i + 1).x + t.T(r, i + 1).x) / 3, (cy + t.Rt(r, i + 1).y + t.T(r, i + 1).y) / 3},
            {(cx + t.T(r, i + 1).x + t.T(r, i).x) / 3, (cy + t.T(r, i + 1).y + t.T(r, i).y) / 3},
            {(cx + t.T(r, i).x + t.Lf(r, i).x) / 3, (cy + t.T(r, i).y + t.Lf(r, i).y) / 3}};
        int sum[3] = {0, 0, 0};
        for (const CPoint& q : members)
          for (int c = 0; c < 3; ++c) sum[c] += base.at(q.x, q.y, c);
        const int count = static_cast<int>(members.size());
        const BYTE back[3] = {kBlue, kGreen, kRed};
        for (const CPoint& q : members) {
          const double d = std::sqrt(static_cast<double>((cx - q.x) * (cx - q.x) + (cy - q.y) * (cy - q.y)));
          // Only a distance strictly below the threshold counts as inside: spacing 20 at ratio 0.8
          // gives 16, so a pixel 16 away is outside.
          const bool inside = d < threshold;
          for (int c = 0; c < 3; ++c) {
            BYTE& o = out.at(q.x, q.y, c);
            if (kind == Raised) {
              if (inside) o = static_cast<BYTE>(Clamp(o + a.brightness - static_cast<int>(a.shade * d)));
            } else if (!inside) {
              o = back[c];
            } else if (kind == Disc) {
              // Disc fills with the integer channel mean of the cell's members.
              o = static_cast<BYTE>(sum[c] / count);
            } else {
              const CPoint l = light[a.light];
              const double dl =
                  std::sqrt(static_cast<double>((l.x - q.x) * (l.x - q.x) + (l.y - q.y) * (l.y - q.y)));
              // The shade is truncated before it is subtracted, so shade 5 at distance 2.9 takes
              // away 14; the sum is then clamped to 0..255.
              o = static_cast<BYTE>(Clamp(sum[c] / count + a.brightness - static_cast<int>(a.shade * dl)));
            }
          }
        }
      }
  return out;
}

void RunPattern(CQvImage& img, Kind kind, const Args& a) {
  if (kind == Disc) img.PatternDisc(a.spacing, a.ratio, kRed, kGreen, kBlue);
  if (kind == Sphere)
    img.PatternSphere(a.spacing, a.shade, a.brightness, a.ratio, kRed, kGreen, kBlue, a.light);
  if (kind == Raised) img.PatternRaised(a.spacing, a.shade, a.brightness, a.ratio);
}

TEST(HexagonPatterns, MatchReference) {
  const enginetest::Size sizes[] = {{1, 1}, {3, 1}, {7, 3}, {13, 11}, {53, 41}};
  // The light values across these cases cover all seven points. Spacing 7 with ratio 16 / 7 puts
  // the threshold at 16.
  const Args args[] = {{20, 5, 50, 0.8, 0},  {5, 1, 100, 0.8, 2}, {7, 3, 20, 16.0 / 7, 1},
                       {21, 2, 1, 0.5, 3},  {9, 100, 100, 0.9, 4}, {6, 4, 30, 1.2, 5},
                       {12, 1, 60, 1.2, 6}, {4, 5, 50, 1.0, 0}};
  for (Kind kind : {Disc, Sphere, Raised})
    for (const auto& s : sizes)
      for (const Args& a : args) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << s.width << " x " << s.height
                                        << ", spacing " << a.spacing << ", light " << a.light);
        CQvImage img;
        MakeImage(img, s.width, s.height, 11u + a.spacing);
        if (kind == Raised)  // reads pixels: start from the picture itself
          std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
        const Layer expected = Reference(img, kind, a);
        RunPattern(img, kind, a);
        ASSERT_TRUE(SameLayer(expected, img.pixels));
      }
}

// On a uniform picture the disc's rim falls exactly where the distance
// reaches the threshold: 16.0 from the centre is already outside.
TEST(HexagonPatterns, DiscThresholdIsExclusive) {
  CQvImage img(200, 160, 100, 100, 100);
  mosaicref::PixelsFromBase(img);
  img.PatternDisc(20, 0.8, 0, 0, 0);
  // The hexagon of lattice row 2, cell 3 has its centre at (cx, cy).
  const engine::HexLattice t(20, 200, 160);
  const std::array<CPoint, 6> v = t.Cell(2, 3);
  int sx = 0, sy = 0;
  for (const CPoint& q : v) sx += q.x, sy += q.y;
  const int cx = sx / 6, cy = sy / 6;
  const auto grey = [&](int x, int y) { return img.pixels[y * img.Stride() + x * 3]; };
  // Distances 0 and 15 are inside the disc and keep the uniform grey.
  EXPECT_EQ(grey(cx, cy), 100);
  EXPECT_EQ(grey(cx + 15, cy), 100);
  EXPECT_EQ(grey(cx + 16, cy), 0);
  EXPECT_EQ(grey(cx, cy - 16), 0);
}

TEST(HexagonPatterns, ProgressIsLatticeRowsTimesPitch) {
  CQvImage img;
  MakeImage(img, 300, 200, 3);
  EXPECT_EQ(mosaicref::ProgressOf([&] { img.PatternSphere(20, 5, 50, 0.8, 0, 0, 0, 0); }), 13 * 17);
}

}  // namespace
