/*
 * Checks the spray-family previews against the image operations and against per-pixel restatements
 * of their rules. Each shared rule runs a preview on a region and the matching CQvImage operation
 * on a picture built from the same rows, and the bytes must agree; a second run must agree too,
 * and no progress or wait cursor may show. The reference functions below seed crt::srand(0) and
 * draw in the preview's pixel order, so their random offsets line up draw for draw. Oil painting
 * and the four glows get their own references, built on the spray reference.
 */
#include "effects/previews/SprayPreviews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::PictureOfRows;
using previewtest::RandomRegion;
using previewtest::RowsOfPixels;


namespace {

// Passed unchanged to both the preview and the operation of the sand and edge rules, so both sides
// get the same argument.
constexpr COLORREF kColour = 0x00336699;

// One preview beside its operation: the name printed on failure, the two callables and the
// parameter values to try.
struct SharedRule {
  std::string name;
  std::function<Region(const Region&, int)> preview;
  std::function<void(CQvImage&, int)> operation;
  // Each value is given unchanged to both callables; the line and mosaic rules start at 2 rather
  // than 1.
  std::vector<int> values;
};

// Each preview beside the operation whose rule it runs, with the preview's
// twists undone: on a block whose memory rows are the picture's stored rows
// the two give the same bytes.
std::vector<SharedRule> SharedRules() {
  // The radii most rules share, from a no-op-sized 1 up to 57, which exceeds every region in
  // kSizes.
  const std::vector<int> radii = {1, 2, 3, 10, 57};
  // The pairs are matched by hand: the angle's sign flips between preview and operation, and the
  // line previews correspond to RandomLines with a second argument of 1, while the mosaics pass
  // their own 4 or 50.
  return {
      {"spray", preview::Spray, [](CQvImage& i, int a) { i.Spray(a); }, radii},
      {"cut glass", preview::CutGlass, [](CQvImage& i, int a) { i.CutGlass(a); }, radii},
      {"block glass", preview::BlockGlass, [](CQvImage& i, int a) { i.BlockGlass(a); }, radii},
      {"sand", preview::SandPainting, [](CQvImage& i, int a) { i.SandPainting(a); }, radii},
      {"sprays horizontal", preview::SprayHorizontal, [](CQvImage& i, int a) { i.SprayHorizontal(a); }, radii},
      {"sprays vertical", preview::SprayVertical, [](CQvImage& i, int a) { i.SprayVertical(a); }, radii},
      // The screen diagonals are the stored rows' other diagonals.
      {"spray up right", preview::SprayUpRight, [](CQvImage& i, int a) { i.SprayUpLeft(a); }, radii},
      {"spray up left", preview::SprayUpLeft, [](CQvImage& i, int a) { i.SprayUpRight(a); }, radii},
      {"spray angle 30", [](const Region& r, int a) { return preview::SprayAngle(r, a, 30); },
       [](CQvImage& i, int a) { i.SprayAngle(a, -30); }, radii},
      {"spray angle -90", [](const Region& r, int a) { return preview::SprayAngle(r, a, -90); },
       [](CQvImage& i, int a) { i.SprayAngle(a, 90); }, radii},
      {"cut glass horizontal", preview::CutGlassHorizontal, [](CQvImage& i, int a) { i.CutGlassHorizontal(a); }, radii},
      {"cut glass vertical", preview::CutGlassVertical, [](CQvImage& i, int a) { i.CutGlassVertical(a); }, radii},
      {"sand white base", [](const Region& r, int a) { return preview::SandPaintingWhiteBase(r, a, kColour); },
       [](CQvImage& i, int a) { i.SandPaintingWhiteBase(a, kColour); }, radii},
      {"sand black base", [](const Region& r, int a) { return preview::SandPaintingBlackBase(r, a, kColour); },
       [](CQvImage& i, int a) { i.SandPaintingBlackBase(a, kColour); }, radii},
      {"spray outline", [](const Region& r, int a) { return preview::SprayOutline(r, a, 7); },
       [](CQvImage& i, int a) { i.SprayOutline(a, 7); }, radii},
      {"spray white", preview::SprayWhite, [](CQvImage& i, int a) { i.SprayWhite(a); }, radii},
      {"lines horizontal", preview::LinesHorizontal, [](CQvImage& i, int a) { i.RandomLinesHorizontal(a, 1); },
       {2, 3, 10, 80}},
      {"lines vertical", preview::LinesVertical, [](CQvImage& i, int a) { i.RandomLinesVertical(a, 1); }, {2, 3, 10, 80}},
      {"random mosaic horizontal", [](const Region& r, int a) { return preview::RandomMosaicHorizontal(r, a, 4); },
       [](CQvImage& i, int a) { i.RandomLinesHorizontal(a, 4); }, {2, 10, 80}},
      {"random mosaic vertical", [](const Region& r, int a) { return preview::RandomMosaicVertical(r, a, 50); },
       [](CQvImage& i, int a) { i.RandomLinesVertical(a, 50); }, {2, 10, 80}},
      {"noise colour", preview::FullNoiseColor, [](CQvImage& i, int a) { i.FullNoiseColor(a); }, {1, 2, 50, 255}},
      {"noise grey", preview::FullNoiseGray, [](CQvImage& i, int a) { i.FullNoiseGray(a); }, {1, 2, 50, 255}},
      {"edges shaded", [](const Region& r, int t) { return preview::EdgesShaded(r, t, -50); },
       [](CQvImage& i, int t) { i.EdgesShaded(t, -50); }, {1, 30, 254}},
      {"edges in colour", [](const Region& r, int t) { return preview::EdgesInColor(r, t, kColour); },
       [](CQvImage& i, int t) { i.EdgesInColor(t, kColour); }, {1, 30, 254}},
      {"edges colour", preview::EdgesColor, [](CQvImage& i, int t) { i.EdgesColor(t); }, {1, 30, 255}},
  };
}

// One-pixel, one-row and one-column regions make most neighbours fall outside, which exercises the
// edge handling.
const previewtest::Size kSizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 5}, {13, 11}, {40, 31}};

}  // namespace

// For every rule, size and value, the preview is run twice beside one run of the operation.
TEST(SprayPreviews, OnStoredRowsEachPreviewIsItsOperationAndRepeats) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  for (const SharedRule& rule : SharedRules())
    for (const auto& size : kSizes)
      for (int value : rule.values) {
        // The seed differs per case yet repeats between runs: width 7, height 5 and value 3 give
        // 31 * 7 + 5 + 3 = 225.
        const Region rows = RandomRegion(size.width, size.height, 31u * size.width + size.height + value);
        CQvImage img;
        PictureOfRows(img, rows);
        rule.operation(img, value);
        // Rows are read back from the picture the operation changed, giving bytes comparable with
        // the preview's region.
        const Region fromOperation = RowsOfPixels(img);
        // Taken after the operation and before the preview, so only steps made by the preview
        // could change it.
        const int progress = host.GetProgressPos();
        const Region first = rule.preview(rows, value);
        EXPECT_TRUE(previewtest::Same(fromOperation, first)) << rule.name << " value " << value;
        // The preview must give the same bytes on equal input, so it may keep no state between
        // calls that changes its draws.
        EXPECT_TRUE(previewtest::Same(first, rule.preview(rows, value))) << rule.name << ": a second run differs";
        // A preview steps no progress and shows no wait cursor.
        EXPECT_EQ(host.GetProgressPos(), progress) << rule.name;
      }
  // All operations have finished here, so any wait cursor they showed must have been taken down
  // again.
  EXPECT_EQ(host.waitCursorDepth, 0);
}

namespace {

// The screen rules of the displacement previews read straight from their
// table: per pixel, the draws in order, then the candidates in order, the
// first inside the region giving the colour.
using Candidates = std::vector<std::pair<int, int>>;

// Four sources: the offset with each sign of dx and dy in turn. At (0, 0) with dx 2 and dy 1 in a
// 5 x 5 region, only the first, (2, 1), lies inside and gives the colour.
Candidates Mirrored(int x, int y, int dx, int dy) {
  return {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
}

// A draw reduced modulo a, then shifted down by a / 2: for a = 10 a draw of 37 gives 7 - 5 = 2.
// For a = 1 the result is always 0.
int Offset(int a) { return crt::rand() % a - a / 2; }

// rule(x, y, white) gives the candidates; setting white paints the pixel white.
template <class Rule>
Region DisplacementReference(const Region& s, Rule&& rule) {
  // Starting from a copy means a pixel whose candidates all fall outside keeps its own colour.
  Region o = s;
  // Reseeding here matches the preview, which starts from seed 0 whatever seed was set before
  // (checked below).
  crt::srand(0);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      bool white = false;
      // The rule runs once per pixel in row-major order, so its draws come in the same order as
      // the preview's.
      const Candidates c = rule(x, y, white);
      BYTE* out = o.At(x, y);
      // A pixel painted white takes no candidate, although its rule has already made its draws.
      if (white) {
        out[0] = out[1] = out[2] = 255;
        continue;
      }
      // Candidates are read from s, not o, so pixels written earlier never feed later ones.
      for (const auto& [cx, cy] : c)
        if (cx >= 0 && cx < s.width && cy >= 0 && cy < s.height) {
          const BYTE* in = s.At(cx, cy);
          out[0] = in[0], out[1] = in[1], out[2] = in[2];
          break;
        }
    }
  return o;
}

Region SprayReference(const Region& s, int a) {
  return DisplacementReference(s, [a](int x, int y, bool&) {
    // dy is drawn before dx; swapping the two lines would shift every offset, because the
    // generator is shared.
    const int dy = Offset(a);
    const int dx = Offset(a);
    return Mirrored(x, y, dx, dy);
  });
}

}  // namespace

// The rules restated for every size in kSizes and for radii from 1 to 57, each reference seeding
// the generator afresh.
TEST(SprayPreviews, DisplacementsFollowTheirScreenRules) {
  for (const auto& size : kSizes)
    for (int a : {1, 2, 3, 10, 57}) {
      const Region s = RandomRegion(size.width, size.height, 7u * size.width + a);
      EXPECT_TRUE(previewtest::Same(SprayReference(s, a), preview::Spray(s, a))) << "spray";
      const Region horizontal = DisplacementReference(s, [a](int x, int y, bool&) {
        const int t = Offset(a);
        return Candidates{{x + t, y}, {x - t, y}};
      });
      EXPECT_TRUE(previewtest::Same(horizontal, preview::SprayHorizontal(s, a))) << "horizontal";
      // At 0 degrees the angle spray is the horizontal one, number for number.
      EXPECT_TRUE(previewtest::Same(horizontal, preview::SprayAngle(s, a, 0))) << "angle 0";
      const Region vertical = DisplacementReference(s, [a](int x, int y, bool&) {
        const int t = Offset(a);
        return Candidates{{x, y + t}, {x, y - t}};
      });
      EXPECT_TRUE(previewtest::Same(vertical, preview::SprayVertical(s, a))) << "vertical";
      const Region upRight = DisplacementReference(s, [a](int x, int y, bool&) {
        const int t = Offset(a);
        // The up-right preview tries the other diagonal's candidates first: x - t before x + t.
        return Candidates{{x - t, y + t}, {x - t, y - t}, {x + t, y + t}, {x + t, y - t}};
      });
      EXPECT_TRUE(previewtest::Same(upRight, preview::SprayUpRight(s, a))) << "up right";
      const Region upLeft = DisplacementReference(s, [a](int x, int y, bool&) {
        const int t = Offset(a);
        return Candidates{{x + t, y + t}, {x + t, y - t}, {x - t, y + t}, {x - t, y - t}};
      });
      EXPECT_TRUE(previewtest::Same(upLeft, preview::SprayUpLeft(s, a))) << "up left";
      for (int angle : {-90, -45, -17, 30, 60, 90}) {
        // The tangent of the negated angle in radians: for 30, T = tan(-0.5236) = -0.577.
        const double T = std::tan(-angle * 3.14159265358979 * 0.005555555555555556);
        const Region angled = DisplacementReference(s, [a, T](int x, int y, bool&) {
          const int t = Offset(a);
          // Below slope 1 the draw sets the horizontal offset: t = 4 gives dx 4 and dy
          // (int)(-2.31) = -2. Steeper angles draw the vertical offset and derive the horizontal
          // one as t / T.
          if (std::fabs(T) < 1) return Mirrored(x, y, t, static_cast<int>(t * T));
          return Mirrored(x, y, static_cast<int>((1 / T) * t), t);
        });
        EXPECT_TRUE(previewtest::Same(angled, preview::SprayAngle(s, a, angle))) << "angle " << angle;
      }
      const Region block = DisplacementReference(s, [a](int x, int y, bool&) {
        // The draw's range grows with the coordinate and wraps at a: for a = 10 and y = 3, r1
        // falls in 0..4. r1 - r1 / 2 then gives a non-negative offset, for example 4 gives 2, and
        // Mirrored supplies the signs.
        const int r1 = crt::rand() % ((y + 1) % a + 1);
        const int r2 = crt::rand() % ((x + 1) % a + 1);
        return Mirrored(x, y, r2 - r2 / 2, r1 - r1 / 2);
      });
      EXPECT_TRUE(previewtest::Same(block, preview::BlockGlass(s, a))) << "block glass";
      const Region white = DisplacementReference(s, [a](int x, int y, bool& toWhite) {
        // Three draws for every pixel, the third's parity choosing white, so the generator
        // advances by three even for white pixels.
        const int r1 = crt::rand() % a, r2 = crt::rand() % a, r3 = crt::rand();
        toWhite = r3 % 2 == 0;
        return Mirrored(x, y, r2 - a / 2, r1 - a / 2);
      });
      EXPECT_TRUE(previewtest::Same(white, preview::SprayWhite(s, a))) << "spray white";
      const Region cut = DisplacementReference(s, [a](int x, int y, bool&) {
        // No draws: offsets come from the sine of the coordinates, truncated; for a = 10 and x =
        // 2, sin 2 = 0.909 gives 9.
        return Mirrored(x, y, static_cast<int>(a * std::sin(x)), static_cast<int>(a * std::sin(y)));
      });
      EXPECT_TRUE(previewtest::Same(cut, preview::CutGlass(s, a))) << "cut glass";
    }
}

// Spray must ignore the seed 12345 and start from 0, and make exactly 2 draws per pixel: 9 x 4
// pixels use 72 draws, so the next draw is the 73rd after srand(0).
TEST(SprayPreviews, SprayDrawsTwoNumbersPerPixelAndLeavesTheGeneratorAfterThem) {
  const Region s = RandomRegion(9, 4, 3);
  crt::srand(12345);
  preview::Spray(s, 10);
  const int next = crt::rand();
  crt::srand(0);
  for (int i = 0; i < 2 * 9 * 4; ++i) crt::rand();
  EXPECT_EQ(next, crt::rand());
}

namespace {

// The oil painting as its preview reads: mirrored window cells, held at the
// region's edge when still outside, levels of the truncated grey value
// 0.11 blue + 0.59 green + 0.30 red, counts of later equal cells, the first
// largest count.
Region OilReference(const Region& s, int r, int q) {
  Region o = s;
  // place keeps an index inside 0..n-1, mirrors one outside about p, and clamps it if it is still
  // outside. p 1, c -1, n 5 gives 3; p 0, c -2, n 1 gives 2, clamped to 0.
  const auto place = [](int p, int c, int n) {
    int m = c >= 0 && c < n ? c : 2 * p - c;
    return m < 0 ? 0 : m >= n ? n - 1 : m;
  };
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::vector<const BYTE*> cells;
      std::vector<int> levels;
      // A window of (2r + 1) squared cells, taken in row order, which sets which equal count is
      // found first.
      for (int row = y - r; row <= y + r; ++row)
        for (int col = x - r; col <= x + r; ++col) {
          const BYTE* p = s.At(place(x, col, s.width), place(y, row, s.height));
          cells.push_back(p);
          // The grey sum in this order is truncated first, then divided by q, so q = 1 keeps every
          // distinct grey level apart.
          levels.push_back(static_cast<int>(0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2]) / q);
        }
      const int n = static_cast<int>(cells.size());
      int m = 0, best = -1;
      for (int k = 0; k < n; ++k) {
        int count = 0;
        // Only later cells are counted, and a count must exceed best strictly, so among equal
        // counts the earliest cell wins.
        for (int j = k + 1; j < n; ++j) count += levels[j] == levels[k];
        if (count > best) best = count, m = k;
      }
      // best is 0 when no cell shares a level with a later one; the pixel then keeps its colour.
      if (best > 0) std::copy(cells[m], cells[m] + 3, o.At(x, y));
    }
  return o;
}

}  // namespace

TEST(SprayPreviews, OilPaintingMatchesItsReadingAndHoldsReadsInsideTinyRegions) {
  struct Case {
    int w, h, r, q;
  };
  // Several cases have a radius wider than the region, so reads fall far outside and rely on the
  // clamp in place.
  const Case cases[] = {{1, 1, 1, 10}, {2, 3, 5, 10}, {3, 2, 2, 1},   {7, 3, 1, 50},
                        {13, 11, 1, 10}, {13, 11, 5, 50}, {30, 20, 3, 7}, {11, 40, 5, 1}};
  for (const Case& c : cases) {
    const Region s = RandomRegion(c.w, c.h, 11u * c.w + c.r);
    EXPECT_TRUE(previewtest::Same(OilReference(s, c.r, c.q), preview::OilPainting(s, c.r, c.q)))
        << "r " << c.r << " q " << c.q;
  }
  // Grey pixels whose grey sum truncates differently in the two orders take
  // the preview's order: the level of blue first.
  Region greys(3, 3);
  int odd = -1;
  // Searches 0..255 for a grey whose sum truncates differently when the terms are added in another
  // order; the assertion below requires one to exist.
  for (int v = 0; v < 256 && odd < 0; ++v)
    if (static_cast<int>(0.11 * v + 0.59 * v + 0.30 * v) != static_cast<int>(0.59 * v + 0.30 * v + 0.11 * v)) odd = v;
  ASSERT_GE(odd, 0);
  // Pixels 0, 3 and 6 keep that grey and the others are raised by their index, so levels differ
  // and the order of addition decides ties.
  for (int i = 0; i < 9; ++i) greys.bgr[3 * i] = greys.bgr[3 * i + 1] = greys.bgr[3 * i + 2] = static_cast<BYTE>(odd + (i % 3 == 0 ? 0 : i));
  EXPECT_TRUE(previewtest::Same(OilReference(greys, 1, 1), preview::OilPainting(greys, 1, 1)));
}

namespace {

const short kPyramidRows[121] = {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1, 2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2, 2, 3, 4, 4, 5,
                                 5, 5, 4, 4, 3, 2, 3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3, 3, 4, 5, 6, 7, 7, 7, 6, 5, 4,
                                 3, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3, 3, 4, 4, 5,
                                 6, 6, 6, 5, 4, 4, 3, 2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2, 2, 2, 3, 4, 4, 4, 4, 4, 3,
                                 2, 2, 1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1};

// The grey sum in the oil reference's order, used to compare brightness in the glow blends.
double L(const BYTE* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2]; }

// The glow previews as they read: spray, six interior passes when the
// region is more than 10 rows high, each written to B and copied whole into
// C, then the blend of A into B.
Region GlowReference(const Region& a, int radius, int kind) {
  // The passes read c and write b; b starts as a, so cells the passes never reach keep a's colour.
  Region b = a;
  Region c = SprayReference(a, radius);
  // The height gates the passes; a width under 11 simply leaves the x loop empty.
  for (int pass = 0; pass < 6 && a.height > 10; ++pass) {
    for (int y = 5; y <= a.height - 6; ++y)
      for (int x = 5; x <= a.width - 6; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          int sum = 0;
          for (int i = 0; i < 11; ++i)
            for (int j = 0; j < 11; ++j) sum += kPyramidRows[i * 11 + j] * c.At(x - 5 + j, y - 5 + i)[ch];
          // The weighted sum is scaled, limited to 0..255 and truncated.
          const double v = sum * 0.00211864406779661;
          b.At(x, y)[ch] = v > 255 ? 255 : v < 0 ? 0 : static_cast<BYTE>(static_cast<int>(v));
        }
    // After each pass the next one blurs the last result, not the spray.
    c = b;
  }
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const BYTE* pa = a.At(x, y);
      BYTE* pb = b.At(x, y);
      // The kinds follow the glows array: 0 Pearl, the difference taken from white; 1 Haze, keep
      // the brighter; 2 Dull, keep the darker; 3 SoftGlow, the plain difference.
      if (kind == 0) for (int ch = 0; ch < 3; ++ch) pb[ch] = static_cast<BYTE>(255 - std::abs(pa[ch] - pb[ch]));
      if (kind == 1 && L(pb) < L(pa)) std::copy(pa, pa + 3, pb);
      if (kind == 2 && L(pb) > L(pa)) std::copy(pa, pa + 3, pb);
      if (kind == 3) for (int ch = 0; ch < 3; ++ch) pb[ch] = static_cast<BYTE>(std::abs(pa[ch] - pb[ch]));
    }
  return b;
}

}  // namespace

TEST(SprayPreviews, GlowsBlurTheInteriorOfTheSprayAndBlend) {
  Region (*const glows[4])(const Region&, int) = {preview::Pearl, preview::Haze, preview::Dull, preview::SoftGlow};
  const previewtest::Size sizes[] = {{1, 1}, {12, 10}, {8, 20}, {11, 11}, {30, 25}};
  for (const auto& size : sizes)
    for (int radius : {2, 10}) {
      const Region a = RandomRegion(size.width, size.height, 5u * size.height + radius);
      for (int kind = 0; kind < 4; ++kind) {
        const Region result = glows[kind](a, radius);
        EXPECT_TRUE(previewtest::Same(GlowReference(a, radius, kind), result))
            << "glow " << kind << " radius " << radius;
        EXPECT_TRUE(previewtest::Same(result, glows[kind](a, radius))) << "glow " << kind << ": a second run differs";
      }
    }
  // The frame the passes never write shows the region against itself:
  // white in the pearl, black in the soft glow.
  const Region a = RandomRegion(30, 25, 9);
  const Region pearl = preview::Pearl(a, 10), soft = preview::SoftGlow(a, 10);
  // Rows 24 and 0 lie outside 5..19, the rows the passes write in a 25-row region, so there b
  // equals a.
  for (int x = 0; x < 30; ++x) {
    EXPECT_EQ(pearl.At(x, 24)[1], 255);
    EXPECT_EQ(soft.At(x, 0)[2], 0);
  }
}
