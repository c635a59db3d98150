// The mosaic dialogs' previews: the ones that show the result's own layout
// against the engine run on the region's rows, the ones with a layout of
// their own (circles, the mosaic dialog's modes, staggered cylinders)
// against straightforward readings of their rules.
#include "effects/previews/MosaicPreviews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "model/image/CQvImage.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::RandomRegion;
using previewtest::Same;

namespace {

// The engine's result on an image whose stored row y is the region's row y,
// with pixels starting as a copy of the base as the commands leave it.
Region EngineOnRows(const Region& source, const std::function<void(CQvImage&)>& op) {
  // The image has the region's size, and each region row is copied into the stored row with the
  // same index, so there is no vertical flip. Only width x 3 bytes per row are copied and read
  // back, so any stride padding is never compared.
  CQvImage img;
  enginetest::MakeImage(img, source.width, source.height, 1);
  for (int y = 0; y < source.height; ++y)
    std::copy(source.Row(y), source.Row(y) + source.width * 3, img.basePixels + y * img.Stride());
  // This runs after the rows are written into basePixels, so the working pixels the command edits
  // begin with the region's content.
  enginetest::CopyBaseToPixels(img);
  op(img);
  Region out(source.width, source.height);
  for (int y = 0; y < source.height; ++y)
    std::copy(img.pixels + y * img.Stride(), img.pixels + y * img.Stride() + source.width * 3, out.Row(y));
  return out;
}

using PreviewFn = std::function<Region(const Region&)>;
using EngineFn = std::function<void(CQvImage&)>;

// Each case pairs a failure label with a preview call and the engine command whose pixels it must
// reproduce exactly.
struct EngineCase {
  std::string name;
  PreviewFn preview;
  EngineFn engine;
};

// The engine's weave patterns count dy up the stored rows; on an image made
// of the region's rows that is down the screen, so "from above" and "from
// below" trade codes.
int MirroredWeaveCode(int code) { return code == 9 ? 10 : code == 10 ? 9 : code; }

// The boolean preview arguments select between the engine's command pairs. Beads false maps to
// MosaicBeadsAlt, crystal true to MosaicCrystalAlt, and the cylinder's last flag true to
// MosaicCylinderAlt. TileMosaic 0, 1 and 2 map to triangles, rhombuses and hexagons.
std::vector<EngineCase> EngineCases() {
  std::vector<EngineCase> cases = {
      {"beads single", [](const Region& s) { return preview::Beads(s, 4, 100, 10.0, 0, false); },
       [](CQvImage& i) { i.MosaicBeadsAlt(4, 100, 10.0, 0); }},
      {"beads double square", [](const Region& s) { return preview::Beads(s, 3, 30, 2.5, 5, true); },
       [](CQvImage& i) { i.MosaicBeads(3, 30, 2.5, 5); }},
      {"crystal upward", [](const Region& s) { return preview::Crystal(s, 4, 40, 2.5, true); },
       [](CQvImage& i) { i.MosaicCrystalAlt(4, 40, 2.5); }},
      {"crystal downward", [](const Region& s) { return preview::Crystal(s, 3, 0, 25.5, false); },
       [](CQvImage& i) { i.MosaicCrystal(3, 0, 25.5); }},
      {"triangles", [](const Region& s) { return preview::TileMosaic(s, 0, 5); },
       [](CQvImage& i) { i.MosaicTriangles(5); }},
      {"rhombuses", [](const Region& s) { return preview::TileMosaic(s, 1, 7); },
       [](CQvImage& i) { i.MosaicRhombuses(7); }},
      {"hexagons", [](const Region& s) { return preview::TileMosaic(s, 2, 6); },
       [](CQvImage& i) { i.MosaicHexagons(6); }},
      {"random triangles", [](const Region& s) { return preview::RandomShapeMosaic(s, 0, 4, 3); },
       [](CQvImage& i) { i.MosaicRandomTriangles(4, 3); }},
      {"random quadrilaterals, no rows", [](const Region& s) { return preview::RandomShapeMosaic(s, 1, 3, 0); },
       [](CQvImage& i) { i.MosaicRandomSquares(3, 1); }},
      {"cylinder rows along", [](const Region& s) { return preview::Cylinder(s, 6, 5, 20, 5.0, false, 1, false); },
       [](CQvImage& i) { i.MosaicCylinder(6, 5, 20, 5.0, false, 1); }},
      {"cylinder columns across", [](const Region& s) { return preview::Cylinder(s, 4, 7, 0, 12.5, true, 1, true); },
       [](CQvImage& i) { i.MosaicCylinderAlt(4, 7, 0, 12.5, true, 1); }},
  };
  // Both sides receive the same shade from WeavePreviewShadeFactor, so these cases check only the
  // layout. The rounding of the factor is checked in the last test.
  for (int index = 0; index < 12; ++index) {
    const int code = preview::WeavePatternCode(index);
    const double shade = preview::WeavePreviewShadeFactor(index, 100);
    // The lambdas capture code and shade by value because both are loop locals that die before the
    // cases run.
    cases.push_back({"weave button " + std::to_string(index),
                     [=](const Region& s) { return preview::Weave(s, 3, 60, shade, code); },
                     [=](CQvImage& i) { i.MosaicWeave(3, 60, shade, MirroredWeaveCode(code)); }});
  }
  return cases;
}

TEST(MosaicPreviews, MatchTheEngineOnTheRegionsRows) {
  const struct {
    int w, h;
  } sizes[] = {{37, 29}, {13, 11}, {1, 1}};
  for (const EngineCase& c : EngineCases())
    for (const auto& size : sizes) {
      const Region source = RandomRegion(size.w, size.h, 7);
      EXPECT_TRUE(Same(EngineOnRows(source, c.engine), c.preview(source))) << c.name;
    }
}

// ---- circles: the lattice from the region's top ------------------------

Region CircleReference(const Region& src, int r, int s) {
  Region out = src;
  // reach sets both the averaging disc and the painted disc. With r 3 and s 0, reach is 9: offset
  // (2, 2) at 8 counts, but (3, 0) at 9 does not. With s 2, reach 25 exceeds the square's largest
  // distance, 18, so the disc fills the whole square.
  const int w = src.width, h = src.height, reach = (r + s) * (r + s);
  const auto inside = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
  const auto mean = [&](int cx, int cy, int c) {
    int sum = 0, n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy < reach && inside(cx + dx, cy + dy)) {
          sum += src.At(cx + dx, cy + dy)[c];
          ++n;
        }
    // When no pixel of the disc lies inside, the mean is 0 and the cell paints black.
    return n ? sum / n : 0;
  };
  const auto paint = [&](int cx, int cy, bool disc) {
    int m[3];
    for (int c = 0; c < 3; ++c) m[c] = mean(cx, cy, c);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (inside(cx + dx, cy + dy) && (!disc || dx * dx + dy * dy < reach))
          for (int c = 0; c < 3; ++c) out.At(cx + dx, cy + dy)[c] = static_cast<BYTE>(m[c]);
  };
  // Squares go first and discs are painted over them, while means are always read from src, so
  // overlaps never feed one another. The loops run past w and h so that partial cells still cover
  // the edges. For r 10 in 21 x 21, the squares centred on row 0 sit at x -10, 10 and 30, and the
  // one at 30 is painted last.
  for (int cy = 0; cy < h + 2 * r; cy += 2 * r)
    for (int cx = (cy / (2 * r)) % 2 == 0 ? -r : 0; cx < w + 2 * r; cx += 2 * r) paint(cx, cy, false);
  for (int cy = r; cy < h + 2 * r; cy += 2 * r)
    for (int cx = ((cy - r) / (2 * r)) % 2 == 0 ? 0 : r; cx < w + 2 * r; cx += 2 * r) paint(cx, cy, true);
  return out;
}

TEST(MosaicPreviews, CirclesMatchTheirReference) {
  const struct {
    int w, h, r, s;
  } cases[] = {{37, 29, 3, 0}, {37, 29, 4, 2}, {30, 25, 3, 50}, {21, 23, 10, 0}, {5, 4, 100, 0}};
  for (const auto& c : cases) {
    const Region source = RandomRegion(c.w, c.h, 3);
    EXPECT_TRUE(Same(CircleReference(source, c.r, c.s), preview::CircleMosaic(source, c.r, c.s)))
        << c.w << " x " << c.h << " r " << c.r << " s " << c.s;
  }
  // A square that reaches into the region by one column, where every pixel
  // fails the distance test, paints it black, and no disc covers (20, 0).
  Region flat(21, 21);
  std::fill(flat.bgr.begin(), flat.bgr.end(), BYTE{200});
  const Region out = preview::CircleMosaic(flat, 10, 0);
  EXPECT_EQ(out.At(20, 0)[0], 0);
  EXPECT_EQ(out.At(10, 10)[0], 200);
}

// ---- the mosaic dialog's modes -------------------------------------------

Region MosaicReference(const Region& src, int mode, int w, int l, int gx, int gy) {
  Region out = src;
  const int W = src.width, H = src.height;
  const auto inside = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; };
  // tileMean returns -1 for a tile with no pixel inside. For non-negative sums, the double and
  // integer divisions truncate to the same value.
  const auto tileMean = [&](int x0, int y0, int c, bool real) {
    long long sum = 0, n = 0;
    for (int y = y0; y < y0 + l; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (inside(x, y)) {
          sum += src.At(x, y)[c];
          ++n;
        }
    // Only m[0] is tested by the callers, because all three channels share the same count n.
    if (n == 0) return -1;
    return real ? static_cast<int>(static_cast<double>(sum) / n) : static_cast<int>(sum / n);
  };
  // The offsets i0..i1 and j0..j1 are inclusive and relative to the tile origin, and any pixel
  // outside the region is skipped.
  const auto fill = [&](int x0, int y0, int i0, int i1, int j0, int j1, const int* color) {
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        if (inside(x0 + i, y0 + j))
          for (int c = 0; c < 3; ++c) out.At(x0 + i, y0 + j)[c] = static_cast<BYTE>(color[c]);
  };
  const auto flatTile = [&](int x0, int y0) {
    int m[3];
    for (int c = 0; c < 3; ++c) m[c] = tileMean(x0, y0, c, false);
    if (m[0] >= 0) fill(x0, y0, 0, w - 1, 0, l - 1, m);
  };
  if (mode == 1)
    for (int y = 0; y < H; y += l)
      for (int x = 0; x < W; x += w) flatTile(x, y);
  // Even bands start at x 0 and odd bands, P rows lower, start w / 2 to the left. Out starts as
  // src, so gap pixels keep their source values. For mode 3 with w 6, l 5 and gaps 3, 2: P is 7
  // and the step is 9, so rows 5 and 6 stay untouched.
  if (mode == 2 || mode == 3) {
    const int P = l + (mode == 3 ? gy : 0), step = w + (mode == 3 ? gx : 0);
    for (int y = 0; y < H; y += 2 * P)
      for (int x = 0; x < W; x += step) flatTile(x, y);
    for (int y = P; y < H; y += 2 * P)
      for (int x = -(w / 2); x < W; x += step) flatTile(x, y);
  }
  // gx is the bevel width and gy the shade. Mode 5 shifts every other row left by a further w / 2.
  // Later fills overwrite earlier ones: for w 10, l 8 and h 4, row 0 is light over columns 0-8,
  // row 3 light over 0-5, row 7 dark over 0-9, and row 4 dark over 3-9.
  if (mode == 4 || mode == 5) {
    const int k = mode == 4 ? 1 : 2, h = gx, s = gy;
    for (int y = 0; y < H; y += l)
      for (int x = -(((y / l) % k) * (w / k) + w); x < W; x += w) {
        int m[3], light[3], dark[3];
        for (int c = 0; c < 3; ++c) m[c] = tileMean(x, y, c, true);
        if (m[0] < 0) continue;
        for (int c = 0; c < 3; ++c) {
          light[c] = std::clamp(m[c] + s, 0, 255);
          dark[c] = std::clamp(m[c] - s, 0, 255);
        }
        fill(x, y, 0, w - 1, 0, l - 1, m);
        fill(x, y, 0, h - 1, 0, l - 1, light);
        fill(x, y, w - h - 1, w - 1, 0, l - 1, dark);
        for (int r = 0; r < h; ++r) fill(x, y, 0, w - 2 - r, r, r, light);
        for (int i = 0; i < h; ++i) fill(x, y, i, w - 1, l - 1 - i, l - 1 - i, dark);
      }
  }
  // A mode matching no branch, such as 0, returns the copy of the source.
  return out;
}

TEST(MosaicPreviews, MosaicModesMatchTheirReference) {
  const struct {
    int mode, w, l, gx, gy;
  } cases[] = {{1, 10, 10, 0, 0}, {1, 7, 3, 0, 0},  {2, 5, 4, 0, 0},   {3, 6, 5, 3, 2},   {3, 5, 4, 0, 0},
               {4, 10, 8, 4, 25}, {4, 6, 5, 9, 40}, {5, 11, 7, 3, 100}, {5, 4, 3, 5, 1}, {0, 50, 40, 10, 50}};
  const Region source = RandomRegion(41, 33, 5);
  for (const auto& c : cases)
    EXPECT_TRUE(Same(MosaicReference(source, c.mode, c.w, c.l, c.gx, c.gy),
                           preview::Mosaic(source, c.mode, c.w, c.l, c.gx, c.gy)))
        << "mode " << c.mode << " w " << c.w << " l " << c.l << " gaps " << c.gx << ", " << c.gy;
  // With both gaps at 0 the mode with gaps is the shifted mosaic.
  EXPECT_TRUE(Same(preview::Mosaic(source, 2, 5, 4, 0, 0), preview::Mosaic(source, 3, 5, 4, 0, 0)));
}

// ---- cylinders: courses staggered from one tile before the region ------

Region CylinderReference(const Region& src, int W, int L, double light, double S, bool across, int F,
                         bool columns) {
  // A cell averages only the pixels that fall inside the region. It then shades each one by light
  // minus S times D, where D is the distance from the cell's centre column when across is set, or
  // from its centre row otherwise. For W 10, x0 0 and x 0, D is 5, so S 5 removes 25.
  Region out = src;
  const int w = src.width, h = src.height;
  const auto cell = [&](int x0, int y0) {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + L, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x0 + W, w); ++x) {
        for (int c = 0; c < 3; ++c) sum[c] += src.At(x, y)[c];
        ++n;
      }
    if (n == 0) return;
    for (int y = std::max(y0, 0); y < std::min(y0 + L, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x0 + W, w); ++x) {
        const int D = across ? std::abs(x - x0 - W / 2) : std::abs(y - y0 - L / 2);
        for (int c = 0; c < 3; ++c) out.At(x, y)[c] = enginetest::RefByteRule(sum[c] / n + light - D * S);
      }
  };
  // In course order, rows start at W x (course % F) / F - W. For W 10 and F 3 that gives -10, -7,
  // -4 and then -10 again. Columns use (column % F) x (L / F) - L, with the integer division done
  // first: for L 8 and F 3 that gives -8, -6, -4.
  if (!columns)
    for (int y = 0; y < h + L; y += L)
      for (int x = W * ((y / L) % F) / F - W; x < w + W; x += W) cell(x, y);
  else
    for (int x = 0; x < w + W; x += W)
      for (int y = ((x / W) % F) * (L / F) - L; y < h + L; y += L) cell(x, y);
  return out;
}

// The cases include one-pixel tiles and a 100 x 50 tile larger than the 43 x 37 region.
TEST(MosaicPreviews, CylinderCoursesMatchTheirReference) {
  const struct {
    int W, L, F;
    bool across, columns;
  } cases[] = {{10, 6, 3, false, false}, {9, 8, 3, true, true}, {7, 5, 10, true, false},
               {1, 4, 2, true, false},   {5, 1, 4, false, true}, {100, 50, 3, false, false}};
  const Region source = RandomRegion(43, 37, 9);
  for (const auto& c : cases)
    EXPECT_TRUE(Same(CylinderReference(source, c.W, c.L, 100, 5.0, c.across, c.F, c.columns),
                           preview::Cylinder(source, c.W, c.L, 100, 5.0, c.across, c.F, c.columns)))
        << "W " << c.W << " L " << c.L << " F " << c.F;
}

// ---- the weave buttons -----------------------------------------------------

TEST(MosaicPreviews, WeaveButtonsMapToEnginePatternsAndFactors) {
  // At a setting of 100, buttons 8 and 9 take 100 / 255 and every other button takes 10. The
  // doubles are compared exactly.
  const struct {
    int index, code;
    double factorOf100;
  } table[] = {{0, 5, 10.0},  {1, 4, 10.0},  {2, 10, 10.0},         {3, 9, 10.0},
               {4, 2, 10.0},  {5, 3, 10.0},  {6, 7, 10.0},          {7, 8, 10.0},
               {8, 1, 100.0 / 255}, {9, 6, 100.0 / 255}, {10, 11, 10.0}, {11, 12, 10.0}};
  for (const auto& row : table) {
    EXPECT_EQ(preview::WeavePatternCode(row.index), row.code) << row.index;
    EXPECT_EQ(preview::WeaveShadeFactor(row.index, 100), row.factorOf100) << row.index;
  }
  // Index 12 lies beyond the twelve buttons and maps to code 0.
  EXPECT_EQ(preview::WeavePatternCode(12), 0);
  // The command divides by 255, the preview multiplies by the rounded
  // reciprocal; at 33 the two differ in the last bit.
  EXPECT_EQ(preview::WeaveShadeFactor(8, 33), 33.0 / 255);
  EXPECT_EQ(preview::WeavePreviewShadeFactor(8, 33), 33 * 0.00392156862745098);
  EXPECT_NE(preview::WeaveShadeFactor(8, 33), preview::WeavePreviewShadeFactor(8, 33));
}

}  // namespace
