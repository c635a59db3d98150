/*
 * Checks the hue effects of CQvImage against literal per-pixel readings written here. ReferenceHue
 * recolours one pixel to a given hue, and ReferenceRotationHue gives the angle-based hue around a
 * centre. Each entry of kGradations pairs an effect call with the hue it should give at every
 * pixel. The hexagon tests build an engine::HexLattice with the same side and size, paint every
 * cell by testing pixels against a polygon region, and require each pixel to be written exactly
 * once before comparing with HueGradationHexRotation. Progress is read from a ui::TestHost around
 * each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "effects/engine/HexLattice.h"
#include "effects/engine/HueKernels.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

// Clamps to 0..255 after the caller has already truncated toward zero, so -22.4 becomes -22 and
// then 0.
BYTE Limit(int v) { return static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v); }

// The hue replacement written out step by step: luminance, colour
// differences, strength, angle, new channels truncated then limited.
void ReferenceHue(int b, int g, int r, int h, BYTE* out) {
  // Luminance with red, green and blue weights 0.3, 0.59 and 0.11, then clamped; for pure red (b
  // 0, g 0, r 255) y is 76.5.
  double y = (0.3 * r + 0.59 * g) + 0.11 * b;
  y = std::min(255.0, std::max(0.0, y));
  const double u = 0.89 * b - (0.3 * r + 0.59 * g);
  const double v = 0.7 * r - 0.59 * g - 0.11 * b;
  // Colour strength is the length of the (u, v) difference vector, clamped to 255; for pure red u
  // = -76.5, v = 178.5 and c is about 194.2.
  const double c = std::min(255.0, std::max(0.0, std::sqrt(u * u + v * v)));
  // Degrees to radians, so -90 and 270 differ by a full turn and give the same sine and cosine.
  const double a = h * 3.14159265358979 * 0.005555555555555556;
  out[2] = Limit(static_cast<int>(y + c * std::sin(a)));
  // Green is solved from the other two channels and divided by its weight (the factor is 1 /
  // 0.59); for pure red at hue 0 this is 76.5 - 194.2 x 0.11 / 0.59, about 40.3, kept as 40.
  out[1] = Limit(static_cast<int>(y + c * (-0.3 * std::sin(a) - 0.11 * std::cos(a)) * 1.6949152542372883));
  // Blue uses the cosine. Pure red at hue 0 gives 270.7 here, limited to 255, while red (sine 0)
  // stays at y = 76.
  out[0] = Limit(static_cast<int>(y + c * std::cos(a)));
}

int ReferenceRotationHue(int interval, int baseHue, int dx, int dy) {
  // Twice the angle in degrees of the offset as atan2(dx, dy) reads it; the centre (0, 0) is set
  // to 0, so it takes the base hue.
  const double phi = (dx == 0 && dy == 0) ? 0.0 : std::atan2(double(dx), double(dy)) * 360 / 3.14159265358979;
  // Scaled by interval / 10 and truncated toward zero: interval 30, phi 90 and base 0 give 270.
  return static_cast<int>(interval * phi * 0.1 + baseHue);
}

TEST(HueEffects, ReplacementWorkedNumbers) {
  struct Case {
    BYTE b, g, r;
    int hue;
    BYTE out[3];  // blue, green, red
  };
  // At hue 90 the sine is 1 and the cosine near 0, so pure red gives blue 76, green below 0
  // limited to 0, and red 255. Black stays black at any hue because y and c are both 0.
  const Case cases[] = {
      {0, 0, 255, 0, {255, 40, 76}},  {0, 0, 255, 90, {76, 0, 255}},   {0, 0, 0, 0, {0, 0, 0}},
      {0, 0, 0, 137, {0, 0, 0}},      {0, 0, 0, -45, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    BYTE out[3];
    hue::ReplaceHue(c.b, c.g, c.r, hue::HueAngle(c.hue), out);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], c.out[k]) << "hue " << c.hue << " channel " << k;
  }
  // -90 and 270 give the same colour; fractions of a degree never occur.
  BYTE a[3], b[3];
  hue::ReplaceHue(30, 200, 90, hue::HueAngle(-90), a);
  hue::ReplaceHue(30, 200, 90, hue::HueAngle(270), b);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]);
  // Both results fit the interval x value x 0.1 + base form that the gradation entries use,
  // truncated toward zero.
  EXPECT_EQ(hue::PositionHue(7, 3, 0), 2) << "2.1 degrees are cut to 2";
  EXPECT_EQ(hue::PositionHue(-7, 3, 0), -2) << "truncation toward zero";
}

// Pairs an effect call taking interval and base hue with the hue the literal reading gives each
// pixel, so one loop can test every gradation.
struct Gradation {
  const char* name;
  std::function<void(CQvImage&, int, int)> run;
  // Hue of pixel (x, y) on a w x h picture.
  std::function<int(int x, int y, int w, int h, int interval, int baseHue)> hueAt;
};

// Horizontal varies with the row y and vertical with the column x. Concentric and rotation measure
// from (w / 2, h / 2) with integer halves, so a 9 x 6 picture has its centre at (4, 3).
const Gradation kGradations[] = {
    {"single", [](CQvImage& img, int, int base) { img.SingleHueFilter(static_cast<short>(base)); },
     [](int, int, int, int, int, int base) { return base; }},
    {"horizontal", [](CQvImage& img, int i, int b) { img.HueGradationHorizontal(i, b); },
     [](int, int y, int, int, int i, int b) { return int(y * i * 0.1 + b); }},
    {"vertical", [](CQvImage& img, int i, int b) { img.HueGradationVertical(i, b); },
     [](int x, int, int, int, int i, int b) { return int(x * i * 0.1 + b); }},
    {"left diagonal", [](CQvImage& img, int i, int b) { img.HueGradationLeftDiagonal(i, b); },
     [](int x, int y, int, int, int i, int b) { return int((x + y) * i * 0.1 + b); }},
    {"right diagonal", [](CQvImage& img, int i, int b) { img.HueGradationRightDiagonal(i, b); },
     [](int x, int y, int, int, int i, int b) { return int((x - y) * i * 0.1 + b); }},
    {"concentric", [](CQvImage& img, int i, int b) { img.HueGradationConcentric(i, b); },
     [](int x, int y, int w, int h, int i, int b) {
       // The distance is truncated to an integer before scaling, so the hue changes in whole steps
       // of interval / 10.
       const int d = int(std::sqrt(double((w / 2 - x) * (w / 2 - x) + (h / 2 - y) * (h / 2 - y))));
       return int(d * i * 0.1 + b);
     }},
    {"rotation", [](CQvImage& img, int i, int b) { img.HueGradationRotation(i, b); },
     [](int x, int y, int w, int h, int i, int b) { return ReferenceRotationHue(i, b, w / 2 - x, h / 2 - y); }},
};

TEST(HueEffects, FilterAndGradationsMatchTheLiteralReading) {
  ui::TestHost host;
  // A range far larger than the rows of all runs, so the position difference around each call
  // reads as a row count.
  host.SetProgressRange(0, 1 << 30);
  std::vector<enginetest::Size> sizes(std::begin(enginetest::kSizes), std::end(enginetest::kSizes));
  // 41 x 29 adds an odd width and height, where the integer centre is not the exact middle.
  sizes.push_back({41, 29});
  // Covers negative and large base hues, and interval 1, where each step adds only 0.1 before
  // truncation.
  const int params[][2] = {{10, 0}, {1, -180}, {30, 180}, {7, 33}};
  for (const Gradation& g : kGradations)
    for (const auto& size : sizes)
      for (const auto& p : params) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 3u * size.width + size.height);
        const Layer in(img, img.basePixels);
        // expected starts as the current pixels layer and is overwritten pixel by pixel with the
        // reference colours computed from the base.
        Layer expected(img, img.pixels);
        for (int y = 0; y < size.height; ++y)
          for (int x = 0; x < size.width; ++x)
            ReferenceHue(in.at(x, y, 0), in.at(x, y, 1), in.at(x, y, 2),
                         g.hueAt(x, y, size.width, size.height, p[0], p[1]), &expected.at(x, y, 0));
        const int before = host.GetProgressPos();
        g.run(img, p[0], p[1]);
        ASSERT_TRUE(SameLayer(expected, img.pixels)) << g.name << " interval " << p[0] << " base " << p[1];
        // Each gradation advances the progress by one per row.
        EXPECT_EQ(host.GetProgressPos() - before, size.height);
      }
}

TEST(HueEffects, CentreOfConcentricAndRotationTakesTheBaseHue) {
  ui::TestHost host;
  // Member function pointers let the same centre check run for both radial effects.
  for (auto run : {&CQvImage::HueGradationConcentric, &CQvImage::HueGradationRotation}) {
    CQvImage img;
    MakeImage(img, 9, 6, 4);
    (img.*run)(30, 77);
    // Pixel (4, 3), the integer centre of 9 x 6, where distance and angle are both 0.
    const BYTE* in = img.basePixels + 3 * img.Stride() + 4 * 3;
    BYTE expected[3];
    ReferenceHue(in[0], in[1], in[2], 77, expected);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(img.pixels[3 * img.Stride() + 4 * 3 + k], expected[k]);
  }
}

TEST(HueEffects, HexCellHuePacksRedGreenBlue) {
  // The arguments are interval, base, red, green, blue, then coordinates whose rotation offset is
  // (6th - 8th, 7th - 9th), as the second call shows; here the offset is (0, 0).
  const int packed = CQvImage::HexCellHue(5, 0, 255, 0, 0, 10, 10, 10, 10);
  // Pure red at hue 0 is blue 255, green 40 and red 76, packed with red in the low byte.
  EXPECT_EQ(packed, 76 + 40 * 256 + 255 * 65536) << "the centre itself takes the base hue";
  BYTE expected[3];
  ReferenceHue(20, 200, 90, ReferenceRotationHue(25, -30, 3 - 7, 4 - 1), expected);
  EXPECT_EQ(CQvImage::HexCellHue(25, -30, 90, 200, 20, 3, 4, 7, 1), expected[2] + expected[1] * 256 + expected[0] * 65536);
}

TEST(HueEffects, HexLatticeWorkedExamples) {
  // Side 20 over 100 x 80; every value below is a fixed worked number for that lattice.
  const engine::HexLattice lattice(20, 100, 80);
  EXPECT_EQ(lattice.Step(), 17);
  EXPECT_EQ(lattice.Rows(), 8);
  EXPECT_EQ(lattice.Columns(), 9) << "eight columns and the one the right-edge strip needs";
  // The test takes Rt of the same cell as its centre, here (-10, -2), the midpoint of the two
  // corners at y = -2.
  const std::array<CPoint, 6> cell00 = {CPoint{-20, -20}, {-30, -2}, {-20, 15}, {0, 15}, {10, -2}, {0, -20}};
  EXPECT_EQ(lattice.Cell(0, 0), cell00);
  EXPECT_EQ(lattice.Rt(0, 0), CPoint(-10, -2));
  // Cell (1, 1) shares the corners (10, -2) and (0, 15) with cell (0, 0), so odd rows sit between
  // even-row cells.
  const std::array<CPoint, 6> cell11 = {CPoint{10, -2}, {0, 15}, {10, 32}, {30, 32}, {40, 15}, {30, -2}};
  EXPECT_EQ(lattice.Cell(1, 1), cell11);
  EXPECT_EQ(lattice.Rt(1, 1), CPoint(20, 15));
  EXPECT_EQ(lattice.Rt(2, 0), CPoint(-10, 32));
  const engine::HexLattice five(5, 10, 10);
  EXPECT_EQ(five.Step(), 4);
  EXPECT_EQ(five.Rt(0, 0).y, 0);
}

// The literal reading: every cell region tested pixel by pixel over the
// bounding box of the documented corners, every pixel of the cell given the
// rotation hue around the cell's centre. Returns how often each pixel was
// written.
std::vector<int> ReferenceHex(const Layer& in, Layer& out, int side, int interval, int baseHue) {
  const engine::HexLattice lattice(side, in.width, in.height);
  std::vector<int> writes(static_cast<std::size_t>(in.width) * in.height, 0);
  auto cell = [&](int r, int j) {
    const auto corners = lattice.Cell(r, j);
    CRgn region;
    region.CreatePolygonRgn(corners.data(), 6, ALTERNATE);
    const CPoint centre = lattice.Rt(r, j);
    // The box runs from T(r, j).y to T(r + 2, j).y and from Lf(r, j).x to Rt(r, j + 1).x, both
    // ends included. Pixels outside the picture or the polygon are skipped, so cells that hang
    // over an edge are cut.
    for (int y = lattice.T(r, j).y; y <= lattice.T(r + 2, j).y; ++y)
      for (int x = lattice.Lf(r, j).x; x <= lattice.Rt(r, j + 1).x; ++x) {
        if (x < 0 || x >= in.width || y < 0 || y >= in.height || !region.PtInRegion(x, y)) continue;
        ReferenceHue(in.at(x, y, 0), in.at(x, y, 1), in.at(x, y, 2),
                     ReferenceRotationHue(interval, baseHue, centre.x - x, centre.y - y), &out.at(x, y, 0));
        // Counting lets the test require one write per pixel: a gap between cells shows as 0 and
        // an overlap as 2.
        ++writes[static_cast<std::size_t>(y) * in.width + x];
      }
  };
  const int rows = lattice.Rows(), columns = lattice.Columns();
  // Even rows take columns 0, 3, 6 and so on, odd rows 1, 4, 7 and so on; each needs r + 2 within
  // the rows and j below columns - 2. For 8 rows and 9 columns that gives rows 0, 2, 4 with
  // columns 0, 3, 6, and rows 1, 3, 5 with columns 1, 4.
  for (int r = 0; rows >= 3 && r + 2 <= rows - 1; r += 2)
    for (int j = 0; j < columns - 2; j += 3) cell(r, j);
  for (int r = 1; rows >= 4 && r + 2 <= rows - 1; r += 2)
    for (int j = 1; j < columns - 2; j += 3) cell(r, j);
  return writes;
}

TEST(HueEffects, HexRotationCoversEveryPixelOnceAndMatchesTheReference) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w, h, side;
  };
  // Includes a 1 x 1 picture, a side larger than the picture, and side 2.
  const Case cases[] = {{100, 80, 20}, {1, 1, 5}, {3, 2, 5}, {37, 23, 5}, {64, 50, 7}, {45, 61, 2}, {29, 31, 100}};
  for (const Case& c : cases) {
    CQvImage img;
    MakeImage(img, c.w, c.h, 5u + c.side);
    const Layer in(img, img.basePixels);
    Layer expected(img, img.pixels);
    const std::vector<int> writes = ReferenceHex(in, expected, c.side, 15, 40);
    for (std::size_t i = 0; i < writes.size(); ++i)
      ASSERT_EQ(writes[i], 1) << c.w << " x " << c.h << " side " << c.side << ": pixel " << i % c.w << ", "
                              << i / c.w;
    const engine::HexLattice lattice(c.side, c.w, c.h);
    const int before = host.GetProgressPos();
    img.HueGradationHexRotation(c.side, 15, 40);
    EXPECT_TRUE(SameLayer(expected, img.pixels)) << c.w << " x " << c.h << " side " << c.side;
    // Progress grows by Step for each lattice row after the first two: (8 - 2) x 17 = 102 for the
    // 100 x 80 case.
    EXPECT_EQ(host.GetProgressPos() - before, (lattice.Rows() - 2) * lattice.Step());
  }
  // The pixel (95, 32) of the worked example lies in cell (2, 6), which
  // needs the extra lattice column.
  CQvImage img;
  MakeImage(img, 100, 80, 1);
  img.HueGradationHexRotation(20, 5, 0);
  // With 9 columns the even-row loop allows j = 6, because 6 < 9 - 2; without that column the byte
  // would keep the unwritten marker.
  EXPECT_NE(img.pixels[32 * img.Stride() + 95 * 3], enginetest::kUnwritten);
}

TEST(HueEffects, HexRotationWithATooSmallSideChangesNothing) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 6, 4, 1);
  const Layer before(img, img.pixels);
  // A side of 1 must leave the pixels layer exactly as it was.
  img.HueGradationHexRotation(1, 5, 0);
  EXPECT_TRUE(SameLayer(before, img.pixels));
}

}  // namespace
